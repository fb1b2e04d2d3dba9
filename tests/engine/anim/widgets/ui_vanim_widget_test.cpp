// The vector-animation widget in a real UI manager driven by the real mouse state: which
// pointer moves restart the animation and which keep it, names that fail to load, the end
// of an animation with and without Looping, the anchor by RenderType, and the keys it
// reads and writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/anim/widgets/ui_vanim_widget.h"
#include "engine/core/log/logger.h"
#include "engine/graphics/window/screen_values.h"
#include "tests/engine/anim/widgets/anim_widget_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui/field_round_trip.h"
#include "tests/support/ui/mouse_driven_test.h"

namespace animwidgettest {
namespace {

using ui::UIVAnimWidget;

// The button covers 0.4 to 0.6 both ways, so this point lies in its middle, while the other lies
// off the button but still on the panel, which fills the screen.
constexpr math::Vec2 kInside{0.5f, 0.5f};
constexpr math::Vec2 kOutside{0.05f, 0.05f};

// Loads the named figures and puts one button into a panel of its own for each load. Pointer moves
// come from the base fixture, and what the button reports ends up in m_events as text such as
// "Button:clip_ended".
class VAnimWidgetTest : public managertest::MouseDrivenTest {
protected:
    void SetUp() override {
        MouseDrivenTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        // The kinds must be known before LoadButton loads a panel that names the type 'vanim'.
        ui::RegisterAnimWidgetKinds();
        // Long figures outlast every sequence below; "blink" ends after a few frames.
        ASSERT_TRUE(LoadFigures({{"idle", 90}, {"idle2", 90}, {"hover", 90}, {"press", 90}, {"blink", 2}},
                                [this](const std::string& path, const std::string& text) { WriteFile(path, text); }));
    }
    void TearDown() override {
        MouseDrivenTest::TearDown();
        DropAnimations();
    }
    // A clickable vanim widget with the keys, at (0.4, 0.4) to (0.6, 0.6) in a panel of its own.
    UIVAnimWidget* LoadButton(const std::string& keys) {
        // The number goes into both the file and the panel name ("ui/vanim0.ui" with P0, then
        // "ui/vanim1.ui" with P1), so a test can load several buttons without one load colliding
        // with another.
        const std::string id = std::to_string(m_loads++);
        // The keys are spliced in behind a comma at the end of the button's table. They may be
        // empty, which leaves just the trailing comma.
        ui::UIWidget* panel = LoadPanel("ui/vanim" + id + ".ui", "{ Type = 'panel', Name = 'P" + id +
                                                                     "', Size = { 1, 1 }, Children = { "
                                                                     "{ Type = 'vanim', Name = 'Button', "
                                                                     "Pos = { 0.4, 0.4 }, Size = { 0.2, 0.2 }, " +
                                                                     keys + " } } }");
        // Null when the panel does not load or its child is not a vanim widget, so callers assert
        // the result before they use it.
        auto* button = panel ? dynamic_cast<UIVAnimWidget*>(panel->FindChild("Button")) : nullptr;
        if (button) m_events.Listen(button, {ui::kEventLmbClick, ui::kEventClipEnded});
        return button;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Counts since the last Clear() of the events. All buttons share the name 'Button', so the
    // count cannot tell one panel's button from another's.
    int ClipEnds() const {
        int count = 0;
        for (const std::string& event : m_events.Events()) count += event == "Button:clip_ended" ? 1 : 0;
        return count;
    }
    // Starts at 0 in every test, because gtest builds a new fixture object for each.
    int m_loads = 0;
};

// Each step is a pointer action followed by a frame; before it the animation has run for
// ten frames, so a restart shows as a time near 0.
TEST_F(VAnimWidgetTest, MouseStateChangesRestartOnlyWhereTheRulesSay) {
    enum Action { kHover, kPress, kRelease, kLeave };
    struct Step {
        Action action;
        // The name expected to play after the step, whether it was just started or kept from
        // before.
        const char* playing;
        bool restarted;
    };
    struct Case {
        const char* name;
        const char* keys;
        std::vector<Step> steps;
    };
    // The steps of a case run in order on one button, so each expectation builds on the step
    // before. With all three lists the release keeps 'press' although the pointer is still over
    // the widget and an over list exists; only leaving brings 'idle' back.
    const Case cases[] = {
        {"only an off list: the figure keeps playing whatever the pointer does",
         "VAnimMouseOff = 'idle'",
         {{kHover, "idle", false}, {kPress, "idle", false}, {kRelease, "idle", false}, {kLeave, "idle", false}}},
        {"a click list: leaving the pressed state keeps the click figure, the off state restarts",
         "VAnimMouseOff = 'idle', VAnimMouseClick = 'press'",
         {{kHover, "idle", false}, {kPress, "press", true}, {kRelease, "press", false}, {kLeave, "idle", true}}},
        {"all three lists: releasing over the widget keeps the click figure",
         "VAnimMouseOff = 'idle', VAnimMouseOver = 'hover', VAnimMouseClick = 'press'",
         {{kHover, "hover", true}, {kPress, "press", true}, {kRelease, "press", false}, {kLeave, "idle", true}}},
        {"an over list: entering and leaving restart",
         "VAnimMouseOff = 'idle', VAnimMouseOver = 'hover'",
         {{kHover, "hover", true}, {kLeave, "idle", true}, {kHover, "hover", true}}},
        {"the playing figure is in the new state's list: kept",
         "VAnimMouseOff = 'idle', VAnimMouseOver = 'idle | idle'",
         {{kHover, "idle", false}, {kLeave, "idle", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer keeps its place between cases, and the over-list case ends with it inside.
        // It has to be outside before the next button appears, or that button would not begin in
        // its off state.
        PointAt(kOutside);
        UIVAnimWidget* button = LoadButton(c.keys);
        ASSERT_NE(button, nullptr);
        Frame();
        EXPECT_EQ(button->GetPlayer().GetAnimationName(), "idle") << "the first tick starts the off list";
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            // Ten frames carry a kept animation past the 0.1 limit tested below, while the single
            // frame after the action leaves a restarted one under it. A different frame step or
            // limit has to keep both true.
            Frames(10);
            switch (step.action) {
                case kHover: PointAt(kInside); break;
                case kPress: PressAt(kInside); break;
                case kRelease: ReleaseAt(kInside); break;
                case kLeave: PointAt(kOutside); break;
            }
            Frame();
            EXPECT_EQ(button->GetPlayer().GetAnimationName(), step.playing);
            // The name alone cannot tell a kept 'idle' from an 'idle' picked again; only the time
            // shows the difference.
            EXPECT_EQ(button->GetPlayer().GetTime() < 0.1f, step.restarted) << button->GetPlayer().GetTime();
        }
        // The next case places its button on the same spot, so this one has to be gone before the
        // pointer moves there again.
        Manager().RemovePanel(button->GetRoot(), true);
    }
}

TEST_F(VAnimWidgetTest, ANameThatFailsIsLoggedOnceAndNeverTriedAgain) {
    // Capturing begins before the button is loaded, so the one expected message is counted
    // whichever step writes it.
    testsupport::LogCapture log;
    UIVAnimWidget* button = LoadButton("VAnimMouseOff = 'ghost'");
    ASSERT_NE(button, nullptr);
    Frame();
    EXPECT_EQ(button->GetPlayer().GetAnimation(), nullptr);
    EXPECT_TRUE(button->GetFailed().ContainsName("ghost"));
    ASSERT_EQ(log.Count("Cannot load animation ghost"), 1);
    for (const auto& entry : log.Entries()) {
        if (entry.text.find("Cannot load animation") != std::string::npos) {
            EXPECT_EQ(entry.level, util::MSG_BADDATA);
        }
    }

    // Later picks of it do nothing, and do not stop what plays.
    button->RestartSprites(false);
    // 'idle' is in none of this button's lists: StartVAnim plays a name given directly.
    ASSERT_TRUE(button->StartVAnim("idle"));
    Frames(3);
    // Leaves the return value open: this fails only if the call reports success and 'ghost' is the
    // name playing.
    EXPECT_FALSE(button->StartVAnim("ghost") && button->GetPlayer().GetAnimationName() == "ghost");
    EXPECT_EQ(button->GetPlayer().GetAnimationName(), "idle");
    EXPECT_GT(button->GetPlayer().GetTime(), 0.0f);
    EXPECT_EQ(log.Count("Cannot load animation ghost"), 1);

    // A clone knows the failed names too.
    std::unique_ptr<ui::UIWidget> clone(button->Clone());
    // Only borrowed; the unique_ptr above owns the clone.
    auto* copy = dynamic_cast<UIVAnimWidget*>(clone.get());
    ASSERT_NE(copy, nullptr);
    copy->StartVAnim("ghost");
    EXPECT_EQ(log.Count("Cannot load animation ghost"), 1);
}

TEST_F(VAnimWidgetTest, TheEndOfAnAnimationByLooping) {
    // The 2 must match the frame count given to 'blink' in SetUp.
    const float duration = 2 * kFigureFrameTime;
    struct Case {
        const char* keys;
        bool looping;
    };
    // The second case leaves the key out, so it also pins looping as the default.
    for (const Case& c : {Case{"VAnimMouseOff = 'blink', Looping = false", false},
                          Case{"VAnimMouseOff = 'blink'", true}}) {
        SCOPED_TRACE(c.keys);
        // The first case leaves one clip end recorded. Without clearing, the wait below would stop
        // before the second button had run a frame.
        m_events.Clear();
        PointAt(kOutside);
        UIVAnimWidget* button = LoadButton(c.keys);
        ASSERT_NE(button, nullptr);
        // Bounds the wait to 60 frames, so an animation that never ends fails the assertion
        // instead of hanging the test.
        int frames = 0;
        while (ClipEnds() == 0 && frames++ < 60) Frame();
        ASSERT_EQ(ClipEnds(), 1);
        // In both modes the time stands exactly on the duration in the frame that reports the end.
        // Looping does not wrap it there but leaves a restart pending for the next tick.
        EXPECT_FLOAT_EQ(button->GetPlayer().GetTime(), duration);
        EXPECT_EQ(button->IsRestartPending(), c.looping);
        Frame();
        if (c.looping) {
            EXPECT_LT(button->GetPlayer().GetTime(), duration) << "a new pick started on the next tick";
            // Enough frames for two more ends of the short figure, which with the first make
            // three.
            Frames(30);
            EXPECT_GE(ClipEnds(), 3);
        } else {
            EXPECT_FLOAT_EQ(button->GetPlayer().GetTime(), duration) << "the last frame stays";
            Frames(30);
            EXPECT_EQ(ClipEnds(), 1);
        }
        EXPECT_EQ(button->GetPlayer().GetAnimationName(), "blink");
        Manager().RemovePanel(button->GetRoot(), true);
    }
}

TEST_F(VAnimWidgetTest, RenderAtPosAnchorsAtTheTopLeftAnyOtherTypeAtTheCentre) {
    struct Case {
        const char* keys;
        math::Vec2 anchor;
        const char* saved;
    };
    // With the button at 0.4 and 0.2 wide, the top left is (0.4, 0.4) and the centre 0.4 + 0.2 / 2
    // = 0.5 both ways. An unknown type falls back to the centre, and its text is not kept: the
    // save writes RenderAtCenter.
    const Case cases[] = {
        {"RenderType = 'RenderAtPos'", {0.4f, 0.4f}, "RenderAtPos"},
        {"", {0.5f, 0.5f}, "RenderAtCenter"},
        {"RenderType = 'RenderAtCenter'", {0.5f, 0.5f}, "RenderAtCenter"},
        {"RenderType = 'Somewhere'", {0.5f, 0.5f}, "RenderAtCenter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        UIVAnimWidget* button = LoadButton(std::string("VAnimMouseOff = 'idle', ") + c.keys);
        ASSERT_NE(button, nullptr);
        Frame();
        EXPECT_FLOAT_EQ(button->GetAnchor().x, c.anchor.x);
        EXPECT_FLOAT_EQ(button->GetAnchor().y, c.anchor.y);
        EXPECT_FLOAT_EQ(button->GetPlayer().GetPosition().x, c.anchor.x);
        EXPECT_FLOAT_EQ(button->GetPlayer().GetPosition().y, c.anchor.y);
        // Saved strings carry their quotes, hence the ones added here. A key absent from the save
        // reads as an empty string and fails the comparison.
        EXPECT_EQ(fieldtest::SavedValues(fieldtest::SavedCustom(*button))["RenderType"],
                  std::string("\"") + c.saved + "\"");
    }
}

TEST_F(VAnimWidgetTest, SavesListsJoinedAndOnlyWhatDiffersFromTheDefaults) {
    UIVAnimWidget* plain = LoadButton("");
    ASSERT_NE(plain, nullptr);
    const std::map<std::string, std::string> defaults = fieldtest::SavedValues(fieldtest::SavedCustom(*plain));
    EXPECT_EQ(defaults.count("VAnimMouseOff"), 0u);
    EXPECT_EQ(defaults.count("Looping"), 0u);
    EXPECT_EQ(defaults.count("VideoScale"), 0u);
    // Unlike the other keys checked here, RenderType is written even at its default.
    EXPECT_EQ(defaults.at("RenderType"), "\"RenderAtCenter\"");

    // The list is given with '|' but saved joined by a comma and a blank, and the false comes back
    // as 0.
    UIVAnimWidget* button = LoadButton("VAnimMouseOff = 'idle|idle2', Looping = false");
    ASSERT_NE(button, nullptr);
    const std::map<std::string, std::string> saved = fieldtest::SavedValues(fieldtest::SavedCustom(*button));
    EXPECT_EQ(saved.at("VAnimMouseOff"), "\"idle, idle2\"");
    EXPECT_EQ(saved.at("Looping"), "0");
    // State 0 is the off list, the only one given; state 1 has no list.
    EXPECT_TRUE(button->HasStateImage(0));
    EXPECT_FALSE(button->HasStateImage(1));
}

TEST_F(VAnimWidgetTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    // Looping and VideoScale are given values other than their defaults, since a save leaves them
    // out at the default and there would be nothing to compare.
    fieldtest::ExpectKindFieldsRoundTrip({{"VAnimMouseOff", "\"idle, idle2\""},
                                          {"VAnimMouseOver", "\"hover\""},
                                          {"VAnimMouseClick", "\"press\""},
                                          {"RenderType", "\"RenderAtPos\""},
                                          {"Looping", "false"},
                                          {"VideoScale", "2"}},
                                         fieldtest::InOwnPanels("vanim", [this](const std::string& file,
                                                                               const std::string& table) {
                                             return LoadPanel(file, table);
                                         }));
}

}  // namespace
}  // namespace animwidgettest
