// The screenshot tool's behaviour on the recording renderer (no render targets there): the
// panels it hides and gives back, its buttons, the pointer traces and where strokes are
// refused, caption mode, caption names and placement, and the saved file's name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/screencap/screencap_tool.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/ui/code/ui_code_panel.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/engine/ui/code/code_panel_test_support.h"
#include "tests/support/scoped_env.h"

namespace {

using codepaneltest::ExpectNearVec;
using codepaneltest::Pixels;
using gameflow::ScreenCapTool;
using ui::UIWidget;

// Where the tool's panel sits; widgets' positions read back from the screen's corner.
const math::Vec2 kPanelCorner{0.001f, 0.001f};

// A game panel made in code, shown or hidden.
class GamePanel : public ui::UICodePanel {
public:
    GamePanel(const std::string& name, bool visible) {
        SetRemoveOnDestruction(true);
        CreatePanel(name, {0.5f, 0.5f}, nullptr);
        GetPanelWidget()->SetVisible(visible);
    }
};

class ScreenCapToolTest : public codepaneltest::CodePanelTest {
protected:
    void TearDown() override {
        dd::Manager::Instance().Flush();  // the caption previews queued on the way
        CodePanelTest::TearDown();
    }
    // One frame as the game steps it: the tool ticks on the mouse state the window left,
    // then the mouse state is updated (which ends the "changed this frame" of a press).
    void ToolFrame(ScreenCapTool& tool) {
        tool.Tick(kFrame);
        Frame();
    }
    void HoldAt(const math::Vec2& point) {
        m_mouse.OnMouseMove(point);
        m_mouse.OnMousePress(input::kMouseLeft);
    }
    static UIWidget* Button(ScreenCapTool& tool, const std::string& name) {
        return tool.GetPanel().GetPanelWidget()->FindChild(name);
    }
    UIWidget* FindPanel(const std::string& name) {
        for (UIWidget* panel : Manager().GetPanels())
            if (panel->GetName() == name) return panel;
        return nullptr;
    }
};

TEST_F(ScreenCapToolTest, OpeningHidesTheGamesPanelsAndClosingShowsThemAgain) {
    GamePanel hud("hud", true), menu("menu", true), hidden("hidden", false);
    auto tool = std::make_unique<ScreenCapTool>();
    EXPECT_EQ(tool->GetHiddenPanels(), (std::vector<UIWidget*>{hud.GetPanelWidget(), menu.GetPanelWidget()}));
    EXPECT_FALSE(hud.IsVisible());
    EXPECT_FALSE(menu.IsVisible());

    UIWidget* panel = FindPanel(ScreenCapTool::kPanelName);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsVisible());
    ExpectNearVec(panel->GetPos(), kPanelCorner, "tool panel");
    const struct {
        const char* name;
        int row;
    } buttons[] = {{"EXIT", 0}, {"TEXT", 1}, {"SAVE", 2}};
    for (const auto& b : buttons) {
        UIWidget* button = Button(*tool, b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->GetText(), b.name);
        ExpectNearVec(button->GetPos(), kPanelCorner + Pixels(5.0f, 2.0f + 17.0f * static_cast<float>(b.row)), b.name);
        ExpectNearVec(button->GetSize(), Pixels(180.0f, 15.0f), b.name);
        EXPECT_EQ(button->GetTextBlock().GetFontName(), "smallfont") << b.name;
    }

    // A panel that opens while the tool is up is hidden at the next tick, and stays so.
    GamePanel late("late", true);
    ToolFrame(*tool);
    EXPECT_FALSE(late.IsVisible());
    EXPECT_TRUE(panel->IsVisible());

    tool.reset();
    EXPECT_TRUE(hud.IsVisible());
    EXPECT_TRUE(menu.IsVisible());
    EXPECT_FALSE(hidden.IsVisible());
    EXPECT_FALSE(late.IsVisible());
    EXPECT_EQ(FindPanel(ScreenCapTool::kPanelName), nullptr) << "the tool's panel is removed";
}

TEST_F(ScreenCapToolTest, TargetsArePowersOfTwoAroundTheScreenAndTheirLackDrawsNothing) {
    ScreenCapTool tool;
    EXPECT_EQ(tool.GetTargetWidth(), 1024u);
    EXPECT_EQ(tool.GetTargetHeight(), 1024u);
    ExpectNearVec(tool.GetUVScale(), {800.0f / 1024.0f, 600.0f / 1024.0f}, "uv scale");
    // The recording renderer has no pool of targets: nothing to freeze or draw into.
    EXPECT_FALSE(tool.FromBackBuffer());
    Gfx().ClearRecord();
    HoldAt({0.5f, 0.9f});
    ToolFrame(tool);
    tool.Render();
    EXPECT_TRUE(Gfx().Draws().empty());
    // The buttons still work.
    EXPECT_FALSE(tool.IsFinished());
    ClickOn(*Button(tool, "EXIT"));
    EXPECT_TRUE(tool.IsFinished());
}

TEST_F(ScreenCapToolTest, PointerTracesStartAtTheCornerAndIgnoreTheToolsButtons) {
    ScreenCapTool tool;
    // Held from before the opening: the first stroke runs from the top-left corner.
    HoldAt({0.5f, 0.8f});
    ToolFrame(tool);
    ExpectNearVec(tool.GetTrace(0).previous, {0.0f, 0.0f}, "first previous");
    ExpectNearVec(tool.GetTrace(0).current, {0.5f, 0.8f}, "first current");
    EXPECT_TRUE(tool.GetTrace(0).down);
    m_mouse.OnMouseMove({0.6f, 0.7f});
    ToolFrame(tool);
    ExpectNearVec(tool.GetTrace(0).previous, {0.5f, 0.8f}, "second previous");
    ExpectNearVec(tool.GetTrace(0).current, {0.6f, 0.7f}, "second current");
    EXPECT_TRUE(tool.GetTrace(0).down);
    EXPECT_FALSE(tool.GetTrace(1).down) << "pointers that are not down draw nothing";

    // Over a button the pointer does not draw.
    m_mouse.OnMouseMove(Button(tool, "SAVE")->GetCenter());
    ToolFrame(tool);
    EXPECT_FALSE(tool.GetTrace(0).down);
    m_mouse.OnMouseRelease(input::kMouseLeft, 0);
    Frame();

    // Over an editable caption it does.
    ScreenCapTool::OnText(&tool, 0, nullptr);
    HoldAt({0.3f, 0.5f});
    ToolFrame(tool);
    UIWidget* caption = tool.GetPanel().GetEntries().back();
    ASSERT_TRUE(caption->GetTextBlock().IsEditable());
    ScreenCapTool::OnCaptionEntered(&tool, 0, caption);
    m_mouse.OnMouseMove(caption->GetCenter());
    ToolFrame(tool);
    EXPECT_TRUE(tool.GetTrace(0).down);
}

TEST_F(ScreenCapToolTest, CaptionsArePlacedInsideTheScreenAndNumberedAcrossOpenings) {
    const int32_t first = ScreenCapTool::GetCaptionCounter();
    const math::Vec2 size = Pixels(250.0f, 250.0f);
    const struct {
        math::Vec2 pointer;
        math::Vec2 expected;
    } cases[] = {
        {{0.2f, 0.3f}, {0.2f, 0.3f}},
        {{0.95f, 0.9f}, {1.0f - size.x, 1.0f - size.y}},  // moved left and up
        {{0.1f, 0.99f}, {0.1f, 1.0f - size.y}},
    };
    int32_t n = 0;
    for (const auto& c : cases) {
        // A new tool each time: the numbering goes on.
        ScreenCapTool tool;
        ScreenCapTool::OnText(&tool, 0, nullptr);
        EXPECT_TRUE(tool.IsTextRequested());
        // Pointing only previews; nothing is placed.
        m_mouse.OnMouseMove(c.pointer);
        ToolFrame(tool);
        EXPECT_TRUE(tool.GetPanel().GetEntries().size() == 3u) << "only the buttons";
        EXPECT_TRUE(tool.IsTextRequested());

        HoldAt(c.pointer);
        ToolFrame(tool);
        ASSERT_EQ(tool.GetPanel().GetEntries().size(), 4u);
        UIWidget* caption = tool.GetPanel().GetEntries().back();
        const std::string name = "TEXT_NAME_" + std::to_string(first + n);
        EXPECT_EQ(caption->GetName(), name);
        EXPECT_EQ(caption->GetText(), "enter text...");
        // Placed in the tool's panel, whose corner is a little off the screen's.
        ExpectNearVec(caption->GetPos(), kPanelCorner + c.expected, name);
        ExpectNearVec(caption->GetSize(), size, name);
        EXPECT_TRUE(caption->GetTextBlock().IsMultiline());
        EXPECT_TRUE(caption->GetTextBlock().IsEditable());
        EXPECT_EQ(Manager().GetEditFocus(), caption) << "typing goes into the new caption";
        EXPECT_FALSE(tool.IsTextRequested()) << "back to drawing";

        // Its "text_enter" ends the editing.
        caption->FireEvent(ui::kEventTextEnter);
        EXPECT_EQ(Manager().GetEditFocus(), nullptr);
        m_mouse.OnMouseRelease(input::kMouseLeft, 0);
        Frame();
        ++n;
    }
    EXPECT_EQ(ScreenCapTool::GetCaptionCounter(), first + 3);
}

TEST_F(ScreenCapToolTest, InCaptionModeAPressOnAButtonPlacesNoCaption) {
    ScreenCapTool tool;
    ScreenCapTool::OnText(&tool, 0, nullptr);
    HoldAt(Button(tool, "EXIT")->GetCenter());
    ToolFrame(tool);
    EXPECT_EQ(tool.GetPanel().GetEntries().size(), 3u) << "a press on a button places nothing";
    EXPECT_TRUE(tool.IsTextRequested());
}

TEST(ScreenCapToolName, TheFileNameHoldsTheLocalDateAndTheSecond) {
    testsupport::ScopedEnv zone("TZ", "UTC");
    tzset();
    const struct {
        int64_t time;
        const char* name;
    } cases[] = {
        {0, "/saves/Screencap_1_1_1970_0"},
        {1700000000, "/saves/Screencap_11_14_2023_1700000000"},
        {1709251199, "/saves/Screencap_2_29_2024_1709251199"},
    };
    for (const auto& c : cases) EXPECT_EQ(ScreenCapTool::ScreenshotName("/saves/", c.time), c.name);
    // Two saves in one second write one name.
    EXPECT_EQ(ScreenCapTool::ScreenshotName("/s/", 42), ScreenCapTool::ScreenshotName("/s/", 42));
    {
        testsupport::ScopedEnv east("TZ", "Asia/Tokyo");
        tzset();
        EXPECT_EQ(ScreenCapTool::ScreenshotName("", 1700000000), "Screencap_11_15_2023_1700000000") << "the local date";
    }
    tzset();
}

}  // namespace
