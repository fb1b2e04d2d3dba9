// The dial through a real UI manager: positions to angles and back, the reversed ends, the
// short-way turn at the set speed, and the panel-file keys written and read again.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/math/angles.h"
#include "engine/ui/dial/ui_dial_widget.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/ui/field_round_trip.h"
#include "tests/support/ui/manager_test_support.h"

namespace {

using ui::UIDialWidget;

// Loads dials from generated panel files and checks their angle arithmetic, turning and saving. A
// test passes Lua keys to LoadDial, which splices them into a panel with one child and hands back
// the dial found there. The tests then call the dial's converters, feed it time through Tick, or
// turn it into text and load that text as a second dial. m_loads numbers the files and panel
// names, so one test can load several dials without a name clash.
class DialTest : public managertest::ManagerTest {
protected:
    // The result is null when the panel does not load or its child is not a UIDialWidget, so
    // callers assert on it before use.
    UIDialWidget* LoadDial(const std::string& keys) {
        const std::string id = std::to_string(m_loads++);
        ui::UIWidget* panel = LoadPanel("ui/dial" + id + ".ui", R"({ Type = "panel", Name = "P)" + id +
                                                                     R"(", Size = { 1, 1 }, Children = {
            { Type = "Dial", Name = "Dial", Pos = { 0.4, 0.4 }, Size = { 0.2, 0.2 }, )" + keys + " } } }");
        return panel ? dynamic_cast<UIDialWidget*>(panel->FindChild("Dial")) : nullptr;
    }
    // WrapAngle changes its argument in place; taking the angle by value lets a getter's result be
    // wrapped, so that -30 and 330 compare as the same direction.
    static float Wrapped(float degrees) {
        math::WrapAngle(degrees);
        return degrees;
    }
    int m_loads = 0;
};

// The travel is centred on angle 0: the angle is (position - 0.5) * MaxAngle, negated when
// reversed and then wrapped. With MaxAngle 90, position 0.25 gives -22.5, which wraps to 337.5.
TEST_F(DialTest, PositionsMapToAnglesAndBack) {
    struct Case {
        const char* keys;
        float position;
        float angle;
    } const cases[] = {
        {"", 0.0f, 270.0f},  // -90
        {"", 0.5f, 0.0f},
        {"", 1.0f, 90.0f},
        {"", -3.0f, 270.0f},  // clamped to 0
        {"IsReversed = 1", 0.0f, 90.0f},
        {"IsReversed = 1", 1.0f, 270.0f},
        {"MaxAngle = 90", 0.25f, 337.5f},
        {"MaxAngle = 720", 1.0f, 180.0f},  // clamped to 360
        {"AngleOffset = 45", 1.0f, 90.0f},  // the offset only turns the drawing
    };
    for (const Case& c : cases) {
        UIDialWidget* dial = LoadDial(c.keys);
        ASSERT_NE(dial, nullptr) << c.keys;
        EXPECT_NEAR(dial->PosToAngle(c.position), c.angle, 1e-3f) << c.keys << " at " << c.position;
        // The way back is checked only where it has one answer. A position of -3 was clamped and
        // would come back as 0, and at 360 degrees of travel both ends share the angle 180.
        if (c.position >= 0.0f && c.position <= 1.0f && dial->GetMaxAngle() < 360.0f) {
            EXPECT_NEAR(dial->AngleToPos(c.angle), c.position, 1e-5f) << c.keys << " back from " << c.angle;
        }
    }
}

TEST_F(DialTest, TurnsTheShortWayAtItsSpeedAndSettlesOnTheTarget) {
    UIDialWidget* dial = LoadDial("DialSpeed = 60, DialPos = 0.5");
    ASSERT_NE(dial, nullptr);
    EXPECT_FLOAT_EQ(dial->GetAngle(), 0.0f);

    // 300 lies 60 degrees back across 0, 300 degrees forwards.
    dial->SetTargetAngle(300.0f);
    // Half a second covers 30 of the 60 degrees, which leaves the dial at 330; turning forwards
    // would have put it at 30.
    for (int i = 0; i < 10; ++i) dial->Tick(0.05f);  // 0.5 s at 60 degrees a second
    EXPECT_NEAR(Wrapped(dial->GetAngle()), 330.0f, 1e-3f);

    // Two more seconds are worth 120 degrees with only 30 left to go, so this also shows that the
    // dial stops on its target and does not overshoot.
    for (int i = 0; i < 40; ++i) dial->Tick(0.05f);
    EXPECT_FLOAT_EQ(Wrapped(dial->GetAngle()), 300.0f);
    // 300 is the same as -60, and -60 / 180 + 0.5 gives 1/6.
    EXPECT_NEAR(dial->AngleToPos(dial->GetAngle()), 1.0f / 6.0f, 1e-5f);
}

TEST_F(DialTest, ASpeedOfZeroOrLessKeepsTheDefault) {
    for (const char* keys : {"DialSpeed = 0", "DialSpeed = -5"}) {
        UIDialWidget* dial = LoadDial(keys);
        ASSERT_NE(dial, nullptr);
        EXPECT_FLOAT_EQ(dial->GetDialSpeed(), 180.0f) << keys;
    }
}

TEST_F(DialTest, SavedKeysBringBackThePositionAndSettings) {
    // With 240 degrees of travel the two ends keep different angles, so positions 0 and 1 can be
    // told apart after the reload.
    for (float position : {0.0f, 0.1f, 0.5f, 0.73f, 1.0f}) {
        UIDialWidget* dial = LoadDial("AngleOffset = -30, MaxAngle = 240, DialOffset = { 0.01, 0.02 }, "
                                      "DialAxis = { 0, 0.05 }, IsReversed = 1, DialSpeed = 90, DialImg = \"needle.png\", "
                                      "DialPos = " + std::to_string(position));
        ASSERT_NE(dial, nullptr);
        const std::string saved = widgettest::SavedPanelText(*dial);
        for (const char* key : {"AngleOffset", "MaxAngle", "DialOffset", "DialAxis", "IsReversed = 1", "DialPos",
                                "DialSpeed", "DialImg = \"needle.png\""})
            EXPECT_NE(saved.find(key), std::string::npos) << key << " in\n" << saved;

        // The saved body as the keys of a dial in a new panel (its keys win over the defaults).
        std::string body = saved.substr(saved.find('{') + 1);
        // The cut runs from the first opening brace to the last closing one, because values such
        // as DialAxis hold braces of their own that must stay.
        UIDialWidget* again = LoadDial(body.substr(0, body.rfind('}')));
        ASSERT_NE(again, nullptr);
        EXPECT_NEAR(again->AngleToPos(again->GetTargetAngle()), position, 1e-4f);
        EXPECT_FLOAT_EQ(again->GetAngleOffset(), -30.0f);
        EXPECT_FLOAT_EQ(again->GetMaxAngle(), 240.0f);
        EXPECT_TRUE(again->IsReversed());
        EXPECT_FLOAT_EQ(again->GetDialSpeed(), 90.0f);
        EXPECT_FLOAT_EQ(again->GetDialAxis().y, 0.05f);
        EXPECT_EQ(again->GetDialImage(), "needle.png");

        // The caller owns what Clone returns, unlike the dials from LoadDial, which stay in their
        // panels.
        std::unique_ptr<ui::UIWidget> clone(again->Clone());
        auto* copy = dynamic_cast<UIDialWidget*>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetKind(), ui::kKindDial);
        EXPECT_FLOAT_EQ(copy->GetTargetAngle(), again->GetTargetAngle());
        EXPECT_FLOAT_EQ(copy->GetMaxAngle(), 240.0f);
    }
}

// Each key of the dial's own through SaveCustom, a reload of the written text and a clone.
TEST_F(DialTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    // Values are Lua source text, so the image name carries its own quotes.
    fieldtest::ExpectKindFieldsRoundTrip({{"AngleOffset", "-30"},
                                          {"MaxAngle", "240"},
                                          {"DialOffset", "{ 0.01, 0.02 }"},
                                          {"DialAxis", "{ 0.03, 0.04 }"},
                                          {"IsReversed", "true"},
                                          {"DialPos", "0.25"},
                                          {"DialSpeed", "60"},
                                          {"DialImg", "\"pics/needle.png\""}},
                                         [this](const std::string& keys) { return LoadDial(keys); });
}

}  // namespace
