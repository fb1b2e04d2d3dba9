// Drag handles through a real UI manager and the real mouse state: which widget a handle
// moves, the screen bounds, the start and end scripts, one drag at a time, the push to the
// front of the panel list, and the panel-file keys.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/script/write_lua.h"
#include "engine/core/files/memory_file.h"
#include "engine/ui/widgets/ui_drag_widget.h"
#include "tests/support/ui/field_round_trip.h"
#include "tests/support/ui/mouse_driven_test.h"

namespace {

using ui::UIDragWidget;
using ui::UIWidget;

// A desk panel holding a window (0.2, 0.2)-(0.6, 0.6) with a title-bar handle, and a grip
// handle directly on the panel at (0.8, 0.8)-(0.9, 0.9).
constexpr const char* kDesk = R"lua({ Type = "panel", Name = "Desk", Size = { 1, 1 }, Children = {
    { Name = "Window", Pos = { 0.2, 0.2 }, Size = { 0.4, 0.4 }, Children = {
        { Type = "drag", Name = "TitleBar", Pos = { 0, 0 }, Size = { 0.4, 0.05 },
          StartDragScript = "start_window()", EndDragScript = "end_window()", CanDrag = 1 } } },
    { Type = "Drag", Name = "Grip", Pos = { 0.8, 0.8 }, Size = { 0.1, 0.1 }, EndDragScript = "end_grip()" } } })lua";

class DragWidgetTest : public managertest::MouseDrivenTest {
protected:
    void SetUp() override {
        MouseDrivenTest::SetUp();
        UIDragWidget::s_DragTarget = nullptr;
        Manager().SetScriptRunner([this](const std::string& line) {
            m_scripts.push_back(line);
            return true;
        });
        m_desk = LoadPanel("ui/desk.ui", kDesk);
        ASSERT_NE(m_desk, nullptr);
        m_window = m_desk->FindChild("Window");
        m_titleBar = dynamic_cast<UIDragWidget*>(m_desk->FindChild("TitleBar"));
        m_grip = dynamic_cast<UIDragWidget*>(m_desk->FindChild("Grip"));
        ASSERT_NE(m_window, nullptr);
        ASSERT_NE(m_titleBar, nullptr);
        ASSERT_NE(m_grip, nullptr);
        Frame();  // the handles find their root and target on their first tick
    }
    void TearDown() override {
        UIDragWidget::s_DragTarget = nullptr;
        MouseDrivenTest::TearDown();
    }
    void Hold(const math::Vec2& point) {
        m_mouse.OnMousePress(input::kMouseLeft);
        Frame();
        PointAt(point);
    }
    static void ExpectAt(const UIWidget* widget, float x, float y) {
        EXPECT_NEAR(widget->GetPos().x, x, 1e-5f) << widget->GetName();
        EXPECT_NEAR(widget->GetPos().y, y, 1e-5f) << widget->GetName();
    }

    UIWidget* m_desk = nullptr;
    UIWidget* m_window = nullptr;
    UIDragWidget* m_titleBar = nullptr;
    UIDragWidget* m_grip = nullptr;
    std::vector<std::string> m_scripts;
};

TEST_F(DragWidgetTest, AHandleMovesItsParentUnlessThatIsThePanel) {
    EXPECT_EQ(m_titleBar->GetDragRoot(), m_desk);
    EXPECT_EQ(m_titleBar->GetDragTarget(), m_window);
    EXPECT_EQ(m_grip->GetDragTarget(), m_grip);

    // Grabbed 0.1 right of the window's corner and 0.02 down, then moved by (0.1, 0.15).
    PointAt({0.3f, 0.22f});
    Hold({0.4f, 0.37f});
    EXPECT_EQ(UIDragWidget::s_DragTarget, m_window);
    ExpectAt(m_window, 0.3f, 0.35f);
    ExpectAt(m_titleBar, 0.3f, 0.35f);  // the handle rides along inside it
    ReleaseAt({0.4f, 0.37f});
    EXPECT_EQ(UIDragWidget::s_DragTarget, nullptr);

    // The grip on the panel moves itself; the panel and the window stay.
    PointAt({0.85f, 0.85f});
    Hold({0.75f, 0.7f});
    ExpectAt(m_grip, 0.7f, 0.65f);
    ExpectAt(m_desk, 0.0f, 0.0f);
    ExpectAt(m_window, 0.3f, 0.35f);
    ReleaseAt({0.75f, 0.7f});
}

TEST_F(DragWidgetTest, TheTargetStaysOnScreenWhereverThePointerGoes) {
    PointAt({0.3f, 0.22f});
    Hold({0.99f, 0.99f});
    ExpectAt(m_window, 0.6f, 0.6f);  // 1 less the window's 0.4
    PointAt({0.0f, 0.0f});
    ExpectAt(m_window, 0.0f, 0.0f);
    PointAt({1.5f, -0.5f});
    ExpectAt(m_window, 0.6f, 0.0f);
    ReleaseAt({1.5f, -0.5f});
    ExpectAt(m_window, 0.6f, 0.0f);
}

TEST_F(DragWidgetTest, TheScriptsRunOnceAtTheStartAndAtTheRelease) {
    PointAt({0.3f, 0.22f});
    Hold({0.35f, 0.3f});
    EXPECT_EQ(m_scripts, std::vector<std::string>{"start_window()"});
    Frame();
    Frame();
    ReleaseAt({0.35f, 0.3f});
    Frame();
    EXPECT_EQ(m_scripts, (std::vector<std::string>{"start_window()", "end_window()"}));

    // A handle without a start script runs only its end script, also though the title bar
    // ticks first and is the one that sees the release.
    m_scripts.clear();
    PointAt({0.85f, 0.85f});
    Hold({0.8f, 0.8f});
    EXPECT_TRUE(m_scripts.empty());
    ReleaseAt({0.8f, 0.8f});
    EXPECT_EQ(m_scripts, std::vector<std::string>{"end_grip()"});
}

TEST_F(DragWidgetTest, OnlyALeftPressStartsADragAndOnlyOneRunsAtATime) {
    PointAt({0.3f, 0.22f});
    m_mouse.OnMousePress(input::kMouseRight);
    Frame();
    PointAt({0.5f, 0.5f});
    EXPECT_EQ(UIDragWidget::s_DragTarget, nullptr);
    ExpectAt(m_window, 0.2f, 0.2f);
    m_mouse.OnMouseRelease(input::kMouseRight, 0);
    Frame();
    EXPECT_TRUE(m_scripts.empty());

    // While the window is dragged, a press on the grip (a second pointer, say) starts
    // nothing: the window keeps following and the grip stays.
    PointAt({0.3f, 0.22f});
    Hold({0.3f, 0.25f});
    ASSERT_EQ(UIDragWidget::s_DragTarget, m_window);
    m_grip->OnMouseDown({0.85f, 0.85f}, input::kMouseLeft);
    EXPECT_EQ(UIDragWidget::s_DragTarget, m_window);
    PointAt({0.3f, 0.3f});
    ExpectAt(m_window, 0.2f, 0.28f);
    ExpectAt(m_grip, 0.8f, 0.8f);
    ReleaseAt({0.3f, 0.3f});
    EXPECT_EQ(m_scripts, (std::vector<std::string>{"start_window()", "end_window()"}));
}

TEST_F(DragWidgetTest, ADragBringsThePanelToTheFrontUnlessTold) {
    struct Case {
        const char* keys;
        bool toFront;
    };
    const Case cases[] = {{"", true}, {"DoNotPushToFront = 1,", false}};
    for (const Case& c : cases) {
        const std::string suffix = c.toFront ? "1" : "2";
        UIWidget* note = LoadPanel("ui/note" + suffix + ".ui",
                                   std::string(R"({ Type = "panel", Name = "Note", Size = { 1, 1 }, Children = {
            { Type = "drag", Name = "Pin", )") + c.keys + R"( Pos = { 0.05, 0.05 }, Size = { 0.1, 0.1 } } } })");
        // A small panel on top that leaves the pin uncovered.
        UIWidget* cover = LoadPanel("ui/cover" + suffix + ".ui",
                                    R"({ Type = "panel", Name = "Cover", Pos = { 0.5, 0.5 }, Size = { 0.2, 0.2 } })");
        ASSERT_NE(note, nullptr);
        ASSERT_NE(cover, nullptr);
        ASSERT_EQ(Manager().GetTopPanel(false), cover);
        Frame();
        PointAt({0.1f, 0.1f});
        Hold({0.12f, 0.1f});
        ASSERT_EQ(UIDragWidget::s_DragTarget, note->FindChild("Pin")) << c.keys;
        EXPECT_EQ(Manager().GetTopPanel(false) == note, c.toFront) << c.keys;
        ReleaseAt({0.12f, 0.1f});
        Manager().RemovePanel(cover, true);
        Manager().RemovePanel(note, true);
    }
}

TEST_F(DragWidgetTest, ADragWhoseHandleStopsTickingStillEndsOnceAtTheRelease) {
    PointAt({0.3f, 0.22f});
    Hold({0.35f, 0.3f});
    m_window->SetVisible(false);  // the title bar no longer ticks; the grip still does
    ReleaseAt({0.35f, 0.3f});
    Frame();
    EXPECT_EQ(UIDragWidget::s_DragTarget, nullptr);
    EXPECT_EQ(m_scripts, (std::vector<std::string>{"start_window()", "end_window()"}));
}

TEST_F(DragWidgetTest, DestroyingTheDraggedWindowEndsTheDrag) {
    PointAt({0.3f, 0.22f});
    Hold({0.35f, 0.3f});
    ASSERT_EQ(UIDragWidget::s_DragTarget, m_window);
    m_desk->RemoveChild(m_window);
    delete m_window;
    EXPECT_EQ(UIDragWidget::s_DragTarget, nullptr);
    ReleaseAt({0.35f, 0.3f});
}

std::string SavedKeys(UIWidget& widget) {
    script::WriteLua writer;
    writer.OpenMemory();
    widget.SaveCustom(writer);
    util::MemoryFile* file = writer.GetMemoryFile();
    return std::string(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
}

TEST_F(DragWidgetTest, KeysLoadSaveAndCloneWithoutTheCommonDrag) {
    // "CanDrag = 1" in the file: the kind keeps the common drag off.
    EXPECT_FALSE(m_titleBar->CanDrag());
    EXPECT_EQ(m_titleBar->GetKind(), ui::kKindDrag);

    const std::string full = SavedKeys(*m_titleBar);
    EXPECT_NE(full.find("StartDragScript = \"start_window()\""), std::string::npos) << full;
    EXPECT_NE(full.find("EndDragScript = \"end_window()\""), std::string::npos) << full;
    EXPECT_EQ(full.find("DoNotPushToFront"), std::string::npos) << full;
    const std::string grip = SavedKeys(*m_grip);
    EXPECT_EQ(grip.find("StartDragScript"), std::string::npos) << grip;

    UIWidget* pinned = LoadPanel("ui/pinned.ui", R"lua({ Type = "drag", Name = "Pinned", DoNotPushToFront = true,
        StartDragScript = "a()", Size = { 0.1, 0.1 } })lua");
    ASSERT_NE(pinned, nullptr);
    EXPECT_NE(SavedKeys(*pinned).find("DoNotPushToFront = 1"), std::string::npos);

    std::unique_ptr<UIWidget> clone(pinned->Clone());
    auto* copy = dynamic_cast<UIDragWidget*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStartDragScript(), "a()");
    EXPECT_EQ(copy->GetEndDragScript(), "");
    EXPECT_TRUE(copy->IsDoNotPushToFront());
}

// Each key of the handle's own through SaveCustom, a reload of the written text and a clone.
TEST_F(DragWidgetTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    fieldtest::ExpectKindFieldsRoundTrip(
        {{"StartDragScript", "\"begin()\""}, {"EndDragScript", "\"finish()\""}, {"DoNotPushToFront", "true"}},
        fieldtest::InOwnPanels("drag", [this](const std::string& file, const std::string& text) {
            return LoadPanel(file, text);
        }));
}

}  // namespace
