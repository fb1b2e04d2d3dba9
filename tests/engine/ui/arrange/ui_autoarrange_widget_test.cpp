// The auto-arrange widget through a real UI manager: a column (or row) of three buttons
// packed by each align method as buttons are hidden and shown, the widget hiding itself
// with all of them, the keywords and the rebuild on added and removed children.

#include <gtest/gtest.h>

#include <strings.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/arrange/ui_autoarrange_widget.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/ui/field_round_trip.h"
#include "tests/support/ui/manager_test_support.h"

namespace {

using ui::UIAutoarrangeWidget;
using ui::UIWidget;

// Loads a fresh arranger for each case and reads button positions back relative to it, so the
// expected numbers do not depend on where the arranger itself stands.
class AutoarrangeTest : public managertest::ManagerTest {
protected:
    // Buttons A, B, C of height 0.1 designed at 0.1, 0.25 and 0.4 on the axis (gaps of
    // 0.05, span 0.1 to 0.5), inside an arranger placed at (0.2, 0.3).
    UIAutoarrangeWidget* LoadColumn(const std::string& method, const std::string& type = "vert") {
        // The buttons must be laid out along the axis the widget will choose: "horz" in any case
        // is a row, and everything else, unknown words included, is a column.
        const bool horz = strcasecmp(type.c_str(), "horz") == 0;
        auto button = [&](const char* name, float at) {
            const std::string pos = horz ? "{ " + std::to_string(at) + ", 0.05 }" : "{ 0.05, " + std::to_string(at) + " }";
            const std::string size = horz ? "{ 0.1, 0.08 }" : "{ 0.08, 0.1 }";
            return std::string("{ Name = \"") + name + "\", Pos = " + pos + ", Size = " + size + " },";
        };
        // Keeps file and panel names distinct when one test loads several panels.
        const std::string id = std::to_string(m_loads++);
        UIWidget* panel = LoadPanel("ui/arrange" + id + ".ui",
                                    "{ Type = \"panel\", Name = \"A" + id + "\", Size = { 1, 1 }, Children = {"
                                    "{ Type = \"autoarrange\", Name = \"Column\", Pos = { 0.2, 0.3 }, Size = { 0.6, 0.6 }, "
                                    "AlignMethod = \"" + method + "\", AlignType = \"" + type + "\", Children = {" +
                                        button("A", 0.1f) + button("B", 0.25f) + button("C", 0.4f) + "} } } }");
        auto* column = panel ? dynamic_cast<UIAutoarrangeWidget*>(panel->FindChild("Column")) : nullptr;
        // Asked of the widget rather than taken from the argument, so At follows the axis really
        // in use. It describes the last load; a column loaded earlier must share that axis to be
        // measured.
        if (column) m_horz = column->GetAlignType() == ui::UIAutoArrange::kHorz;
        return column;
    }
    // The button's coordinate on the axis, relative to the arranger.
    float At(UIAutoarrangeWidget& column, const char* name) const {
        // The name must be that of an existing child, as the result is used unchecked.
        const math::Vec2 offset = column.FindChild(name)->GetOffsetFromParent();
        return m_horz ? offset.x : offset.y;
    }
    void ExpectLayout(UIAutoarrangeWidget& column, const std::vector<float>& expected, const std::string& what) {
        const char* names[] = {"A", "B", "C"};
        for (size_t i = 0; i < expected.size(); ++i) {
            if (expected[i] >= 0.0f) {
                EXPECT_NEAR(At(column, names[i]), expected[i], 1e-5f) << what << ": " << names[i];
            }
        }
    }
    bool m_horz = false;
    int m_loads = 0;
};

TEST_F(AutoarrangeTest, EachMethodPacksTheVisibleButtons) {
    // -1: hidden, not checked.
    struct Case {
        const char* method;
        // Without B, A and C need 0.1 + 0.05 + 0.1 = 0.25 of the 0.4 span, leaving 0.15. "begin"
        // puts C at 0.25, "end" starts A at 0.1 + 0.15 = 0.25, "middle" shifts both by half,
        // 0.075, and "expand" widens the gap so that both ends stay filled.
        std::vector<float> middleHidden;
        // A alone leaves 0.3 free: "begin" 0.1, "end" 0.4, "middle" 0.1 + 0.15 = 0.25. With no gap
        // to widen, "expand" centres it too.
        std::vector<float> onlyFirst;
    } const cases[] = {
        {"begin", {0.1f, -1.0f, 0.25f}, {0.1f, -1.0f, -1.0f}},
        {"end", {0.25f, -1.0f, 0.4f}, {0.4f, -1.0f, -1.0f}},
        {"middle", {0.175f, -1.0f, 0.325f}, {0.25f, -1.0f, -1.0f}},
        {"expand", {0.1f, -1.0f, 0.4f}, {0.25f, -1.0f, -1.0f}},
        {"Sideways", {0.1f, -1.0f, 0.4f}, {0.25f, -1.0f, -1.0f}},  // unknown: expand
    };
    // "HORZ" shows that case is ignored; "diagonal" is unknown and has to behave like "vert".
    for (const char* type : {"vert", "HORZ", "diagonal"}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.method) + " " + type;
            UIAutoarrangeWidget* column = LoadColumn(c.method, type);
            ASSERT_NE(column, nullptr) << what;
            // Three buttons and two gaps fill the span exactly, 0.3 + 0.1 = 0.4, so all methods
            // agree on the designed places.
            ExpectLayout(*column, {0.1f, 0.25f, 0.4f}, what + " as designed");

            // Hiding a child is enough to repack the rest; no separate update call is made.
            column->FindChild("B")->Hide();
            ExpectLayout(*column, c.middleHidden, what + " without B");
            column->FindChild("C")->Hide();
            ExpectLayout(*column, c.onlyFirst, what + " with A alone");
            column->FindChild("B")->Show();
            column->FindChild("C")->Show();
            // Back at the designed numbers, so hiding and showing leaves no shift behind.
            ExpectLayout(*column, {0.1f, 0.25f, 0.4f}, what + " all shown again");
            // The other axis keeps its designed coordinate.
            const math::Vec2 offset = column->FindChild("C")->GetOffsetFromParent();
            EXPECT_NEAR(m_horz ? offset.y : offset.x, 0.05f, 1e-5f) << what;
        }
    }
}

TEST_F(AutoarrangeTest, HidesItselfWithAllButtonsHiddenAndReturnsWithOne) {
    UIAutoarrangeWidget* column = LoadColumn("begin");
    ASSERT_NE(column, nullptr);
    for (const char* name : {"A", "B", "C"}) {
        // Still visible with one button left: it takes the last Hide to hide the arranger.
        EXPECT_TRUE(column->IsVisible()) << "before hiding " << name;
        column->FindChild(name)->Hide();
    }
    EXPECT_FALSE(column->IsVisible());
    column->FindChild("C")->Show();
    EXPECT_TRUE(column->IsVisible());
    // The button is repacked as the arranger returns: C stands at the start of the span, not at
    // its designed 0.4.
    EXPECT_NEAR(At(*column, "C"), 0.1f, 1e-5f);
}

TEST_F(AutoarrangeTest, SavesTheKeywordsAsNames) {
    struct Case {
        const char* method;
        const char* type;
        const char* savedMethod;
        const char* savedType;
    } const cases[] = {
        {"MIDDLE", "horz", "middle", "horz"},
        {"end", "Vert", "end", "vert"},
        {"", "up", "expand", "vert"},
    };
    // Keywords are saved in lower case however they were written. An empty method is saved as
    // "expand" and the unknown type "up" as "vert", so the saved text names what the widget really
    // uses.
    for (const Case& c : cases) {
        UIAutoarrangeWidget* column = LoadColumn(c.method, c.type);
        ASSERT_NE(column, nullptr);
        const std::string saved = widgettest::SavedPanelText(*column);
        EXPECT_NE(saved.find(std::string("AlignMethod = \"") + c.savedMethod + "\""), std::string::npos) << saved;
        EXPECT_NE(saved.find(std::string("AlignType = \"") + c.savedType + "\""), std::string::npos) << saved;
    }
}

TEST_F(AutoarrangeTest, GroupsAreUniqueAndRebuildOnAddedAndRemovedChildren) {
    UIAutoarrangeWidget* column = LoadColumn("begin");
    UIAutoarrangeWidget* other = LoadColumn("begin");
    ASSERT_NE(column, nullptr);
    ASSERT_NE(other, nullptr);
    // Both widgets are named Column, so that name alone would not tell their groups apart.
    EXPECT_NE(column->GetGroupName(), other->GetGroupName());
    ui::UIAutoArrange::ArrangeInfo* group = column->GetGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Items.size(), 3u);
    EXPECT_NEAR(group->SpanEnd, 0.5f, 1e-5f);

    // A fourth button below the others widens the span; hiding C pulls it up.
    auto* added = new UIWidget(column, "D");
    added->Create("D", {0.05f, 0.6f}, {0.08f, 0.1f});  // relative to the column
    column->AddChild(added);
    // Fetched again after the children change, since a rebuild may leave the earlier pointer
    // stale.
    group = column->GetGroup();
    ASSERT_EQ(group->Items.size(), 4u);
    // D starts at 0.6 and is 0.1 high, so the span now ends at 0.7.
    EXPECT_NEAR(group->SpanEnd, 0.7f, 1e-5f);
    column->FindChild("C")->Hide();
    // D takes the place C had: B ends at 0.35, and the 0.05 that stood before C follows, not the
    // 0.1 designed before D.
    EXPECT_NEAR(At(*column, "D"), 0.4f, 1e-5f);
    column->FindChild("C")->Show();

    // RemoveChild detaches B without deleting it, so the test has to own it from then on.
    std::unique_ptr<UIWidget> removed(column->FindChild("B"));
    ASSERT_TRUE(column->RemoveChild(removed.get()));
    group = column->GetGroup();
    EXPECT_EQ(group->Items.size(), 3u);
    // Index 1 is now C. Its gap is measured anew from the designed places, 0.4 - 0.2 = 0.2,
    // instead of staying at 0.05.
    EXPECT_NEAR(group->Items[1]->GapBefore, 0.2f, 1e-5f);  // A's end to C

    std::unique_ptr<UIWidget> clone(column->Clone());
    auto* copy = dynamic_cast<UIAutoarrangeWidget*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetAlignMethod(), ui::UIAutoArrange::kBegin);
    // A clone copies the settings but gets a group of its own.
    EXPECT_NE(copy->GetGroupName(), column->GetGroupName());
}

// Each key of the arranger's own through SaveCustom, a reload of the written text and a
// clone.
TEST_F(AutoarrangeTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    // Both values differ from "expand" and "vert", which unknown keywords fall back to, so a key
    // lost on the way would be noticed.
    fieldtest::ExpectKindFieldsRoundTrip(
        {{"AlignMethod", "\"Middle\""}, {"AlignType", "\"horz\""}},
        fieldtest::InOwnPanels("autoarrange",
                               [this](const std::string& file, const std::string& text) { return LoadPanel(file, text); }));
}

}  // namespace
