// The popup base over the process's popup and UI managers: opening and closing by layout
// name, pausing the level, centring the window beside a vertical inventory bar, handlers
// cleared on hide, the darkened screen, and the framework's popup kinds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/graphics_types.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/ui/score/hud_level_fixture.h"
#include "wvh/ui/popups/wvh_popup.h"
#include "wvh/ui/popups/wvh_popup_kinds.h"

namespace {

using testsupport::RecordingGraphics;

// The tests look for this text in the captured log to tell a real move from a window that already
// stands in the right place. It must match the popup's message word for word: with a wrong text
// the checks for no move would still pass, and just the cases that expect one move would fail.
constexpr const char* kMovedLine = "Found BG widget with 1,1 back panel, moving";

class TestPopup : public wvh::WVHPopup {
public:
    // Preload needs the layout name, which comes from a virtual method. It is called in this body
    // because the object is a TestPopup by then; from the base constructor the call would not
    // reach the override below.
    TestPopup(wvh::WVHLevel* level, bool dims, bool pauses, bool centres) : WVHPopup(level, dims, pauses, centres) {
        Preload();
    }
    std::string GetLayoutName() const override { return "testpopup"; }
};

// The user data is the address of the test's int counter, so that int must live as long as the
// handler can fire.
bool CountClick(void* count, int32_t, ui::UIWidget*) {
    ++*static_cast<int*>(count);
    return true;
}

class PopupBaseTest : public hudtest::HudLevelTest {
protected:
    void SetUp() override {
        // The order matters: the panel file has to exist before a test constructs a TestPopup,
        // whose constructor preloads it.
        HudLevelTest::SetUp();
        StartLevel();
        WriteWindowPanel("testpopup", "{ 1, 1 }");
    }
    void TearDown() override {
        // The popup manager outlives the test, so a query left in place would go on refusing
        // popups in later tests. Clearing it here also covers a test that an ASSERT ended before
        // its own reset.
        Popups().SetStateChangeQuery({});
        HudLevelTest::TearDown();
    }

    // A panel of that size whose window "bg" (0.4 x 0.3 at (0.1, 0.1)) holds a button "ok".
    void WriteWindowPanel(const std::string& name, const std::string& size) {
        // The window's centre follows from these numbers: x = 0.1 + 0.4 / 2 = 0.3 and y = 0.1 +
        // 0.3 / 2 = 0.25. The centring checks compare with them, so a change here has to be
        // carried over there.
        WritePanel(name, name,
                   "{ Name = \"bg\", Pos = { 0.1, 0.1 }, Size = { 0.4, 0.3 }, Children = {\n"
                   "  { Name = \"ok\", Pos = { 0.1, 0.2 }, Size = { 0.1, 0.05 } } } }",
                   size);
    }
    // The popup manager's frame and the UI's.
    void Frame() {
        Popups().Tick(0.05f);
        UI().Tick(0.05f);
    }
    static ui::UIWidget* Window(const wvh::WVHPopup& popup) {
        // Null before Show, after Hide and after a refused Show, so callers check it or use it
        // only while the popup is shown.
        return popup.GetPopup() ? popup.GetPopup()->GetWidget("bg") : nullptr;
    }
};

TEST_F(PopupBaseTest, ThePanelOpensAndClosesByTheLayoutName) {
    TestPopup popup(m_Level.get(), false, false, false);
    ASSERT_NE(Popups().FindPopup("testpopup"), nullptr);  // preloaded
    EXPECT_FALSE(popup.IsOpen());
    popup.Show();
    ASSERT_NE(popup.GetPopup(), nullptr);
    // The same pointer proves that Show takes up the preloaded popup and does not make a second
    // one of that name.
    EXPECT_EQ(popup.GetPopup(), Popups().FindPopup("testpopup"));
    Frame();
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_TRUE(popup.GetPopup()->GetPanel()->IsVisible());
    popup.Hide();
    // Hide lets go of the manager's popup at once, before the next frame. Widgets needed after
    // Hide must therefore be fetched before it.
    EXPECT_EQ(popup.GetPopup(), nullptr);
    EXPECT_FALSE(popup.IsOpen());
    Frame();
    EXPECT_FALSE(Popups().IsPopupOpen("testpopup"));
}

TEST_F(PopupBaseTest, OnlyAPausingPopupInALevelPausesAndOnlyItsHideResumes) {
    // The pause is a plain state, not a count. In "pausing, paused by another" the level is paused
    // before Show, yet the one Hide resumes it, so pausedAfter is false.
    const struct {
        const char* name;
        bool withLevel;
        bool pauses;
        bool pausedBefore;
        bool pausedWhileShown;
        bool pausedAfter;
    } cases[] = {
        {"pausing", true, true, false, true, false},
        {"not pausing", true, false, false, false, false},
        {"not pausing, paused by another", true, false, true, true, true},
        {"pausing, paused by another", true, true, true, true, false},
        {"pausing without a level", false, true, false, false, false},
        {"without a level, paused by another", false, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may leave the level paused, as "not pausing, paused by another" does, so each
        // starts from a running level.
        m_Level->Resume();
        if (c.pausedBefore) m_Level->Pause();
        TestPopup popup(c.withLevel ? m_Level.get() : nullptr, false, c.pauses, false);
        popup.Show();
        Frame();
        EXPECT_EQ(m_Level->IsPaused(), c.pausedWhileShown);
        // If this took a second pause, the single Hide below would have to be matched by another
        // one.
        popup.Show();  // again: no further effect
        popup.Hide();
        EXPECT_EQ(m_Level->IsPaused(), c.pausedAfter);
        // Lets the manager finish closing before the next case opens the same panel name.
        Frame();
    }
}

TEST_F(PopupBaseTest, AHiddenOrRefusedPopupNeitherPausesNorResumes) {
    TestPopup popup(m_Level.get(), false, true, true);
    // Paused by the test, not by the popup. The popup has its pausing flag set, so a Hide that
    // looked at the flag alone would resume the level here.
    m_Level->Pause();
    popup.Hide();  // never shown: the level stays paused
    EXPECT_TRUE(m_Level->IsPaused());
    m_Level->Resume();

    // During a change of game state the manager refuses: nothing opens, nothing pauses.
    testsupport::LogCapture log;
    Popups().SetStateChangeQuery([] { return true; });
    popup.Show();
    EXPECT_EQ(popup.GetPopup(), nullptr);
    EXPECT_FALSE(m_Level->IsPaused());
    EXPECT_FALSE(log.Contains(kMovedLine));
    // The query goes first, so that the refusal below can come from nothing but the missing panel.
    Popups().SetStateChangeQuery({});

    // A popup whose panel file is missing cannot open either.
    class Missing : public wvh::WVHPopup {
    public:
        // Preload already meets the missing file here, and construction has to survive it. Pausing
        // is switched on so that a Show that paused before it had a panel would be noticed.
        explicit Missing(wvh::WVHLevel* level) : WVHPopup(level, false, true, true) { Preload(); }
        std::string GetLayoutName() const override { return "nosuchpanel"; }
    } missing(m_Level.get());
    missing.Show();
    EXPECT_EQ(missing.GetPopup(), nullptr);
    EXPECT_FALSE(m_Level->IsPaused());
}

TEST_F(PopupBaseTest, TheWindowIsCentredRightOfAVerticalInventoryBar) {
    // The window's own centre is (0.3, 0.25); moved, its centre is at x = offset + (1 -
    // offset) / 2 with offset = |camera x| x zoom, and y = 0.5.
    const struct {
        const char* name;
        // The sign is dropped: camera x 0.1 at zoom 2 gives the offset 0.1 x 2 = 0.2, the same as
        // -0.2 at zoom 1. The centre is then 0.2 + 0.8 / 2 = 0.6.
        float cameraX;
        float zoom;
        bool horizontal;
        bool centres;
        bool withLevel;
        const char* panelSize;
        // A move needs a vertical bar, the centring flag, a level and a full-screen panel. Each of
        // the last four cases breaks exactly one of these.
        bool moved;
        float centreX;
    } cases[] = {
        {"camera at 0", 0.0f, 1.0f, false, true, true, "{ 1, 1 }", true, 0.5f},
        {"offset 0.2", -0.2f, 1.0f, false, true, true, "{ 1, 1 }", true, 0.6f},
        {"offset 0.2 from zoom 2", 0.1f, 2.0f, false, true, true, "{ 1, 1 }", true, 0.6f},
        {"horizontal bar", 0.0f, 1.0f, true, true, true, "{ 1, 1 }", false, 0.3f},
        {"not centring", 0.0f, 1.0f, false, false, true, "{ 1, 1 }", false, 0.3f},
        {"no level", 0.0f, 1.0f, false, true, false, "{ 1, 1 }", false, 0.3f},
        {"not full screen", 0.0f, 1.0f, false, true, true, "{ 1, 0.9 }", false, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The popup is found by name, so the last case's panel, with its moved window and old
        // size, must be gone before the new layout is written and preloaded.
        Popups().Clear();
        UI().RemoveAllPanels();
        WriteWindowPanel("testpopup", c.panelSize);
        // Camera and bar are set before Show, which moves the window itself; the position is
        // checked before any frame runs.
        m_Level->SetCamera({c.cameraX, 0.0f}, c.zoom);
        Hud().horizontal = c.horizontal;
        TestPopup popup(c.withLevel ? m_Level.get() : nullptr, false, false, c.centres);
        testsupport::LogCapture log;
        popup.Show();
        ui::UIWidget* window = Window(popup);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(log.Count(kMovedLine), c.moved ? 1 : 0);
        EXPECT_NEAR(window->GetCenter().x, c.centreX, 1e-5f);
        EXPECT_NEAR(window->GetCenter().y, c.moved ? 0.5f : 0.25f, 1e-5f);
        // Opening keeps the window where it was put.
        Frame();
        EXPECT_NEAR(window->GetCenter().x, c.centreX, 1e-5f);
        popup.Hide();
        Frame();
    }
}

TEST_F(PopupBaseTest, HideClearsTheHandlersAndEndsTheMovers) {
    TestPopup popup(m_Level.get(), false, false, false);
    popup.Show();
    Frame();
    ui::UIWidget* ok = popup.GetPopup()->GetWidget("ok");
    ASSERT_NE(ok, nullptr);
    int clicks = 0;
    // The handler keeps the address of a local variable. Hide drops it, so no later click can
    // reach the counter through it.
    ok->SetEventHandler(ui::kEventLmbRelease, {&CountClick, &clicks});
    ok->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(clicks, 1);
    // An opening fade still running when the popup is closed.
    ui::UIWidget* panel = popup.GetPopup()->GetPanel();
    panel->AddXFade(0.0f, 10.0f, 1.0f, 0.5f);
    Frame();
    Frame();

    popup.Hide();
    EXPECT_FALSE(ok->HasEventHandler(ui::kEventLmbRelease));
    // The widget is still there after Hide, because the panel stays with the manager; only its
    // handler is gone.
    ok->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(panel->HasMovers());
    // Half of 255 is 127.5, and the alpha byte is a whole number, hence the tolerance of 1. The
    // fade had run for two frames only, so this value shows that Hide jumps to its end and does
    // not freeze it midway.
    EXPECT_NEAR(static_cast<float>(panel->GetColor() >> 24), 127.5f, 1.0f);  // the fade's end
    Frame();
    EXPECT_FALSE(Popups().IsPopupOpen("testpopup"));

    // Showing again does not bring the handler back: a derived popup attaches it anew.
    popup.Show();
    Frame();
    EXPECT_FALSE(ok->HasEventHandler(ui::kEventLmbRelease));
}

// A widget that counts the requests to unload its images.
class UnloadCounter : public ui::UIWidget {
public:
    explicit UnloadCounter(ui::UIWidget* parent) : UIWidget(parent, "unload_counter") {}
    void UnloadImages() override {
        // Counts, then passes the request on, so that the widget behaves as a plain one.
        ++unloads;
        UIWidget::UnloadImages();
    }
    int unloads = 0;
};

TEST_F(PopupBaseTest, HideUnloadsThePanelsImagesOnlyUnderTheEngineSwitch) {
    // The switch is static and shared by all widgets, so the old value is put back at the end for
    // the tests that follow.
    const bool previous = ui::UIWidget::GetUnloadWhenHidden();
    for (bool unload : {false, true}) {
        SCOPED_TRACE(unload);
        ui::UIWidget::SetUnloadWhenHidden(unload);
        TestPopup popup(m_Level.get(), false, false, false);
        popup.Show();
        Frame();
        ui::UIWidget* window = Window(popup);
        ASSERT_NE(window, nullptr);
        auto* counter = new UnloadCounter(window);
        // The counter hangs below "bg", not on the panel itself, so a count of 1 shows that the
        // request travels down the widget tree.
        ASSERT_TRUE(window->AddChild(counter));
        popup.Hide();
        EXPECT_EQ(counter->unloads, unload ? 1 : 0);
        // Taken out before it is deleted, or the window would keep a pointer to a dead child.
        window->RemoveChild(counter);
        delete counter;
        Frame();
    }
    ui::UIWidget::SetUnloadWhenHidden(previous);
}

TEST_F(PopupBaseTest, OnlyADimmingPopupDarkensTheScreen) {
    for (bool dims : {true, false}) {
        SCOPED_TRACE(dims);
        TestPopup popup(m_Level.get(), dims, false, false);
        // Cleared after construction, so that the record holds the draws of RenderBackground
        // alone. The popup is never shown here: darkening does not depend on an open panel.
        Gfx().ClearRecord();
        popup.RenderBackground({0.3f, 0.1f}, 2.0f);
        if (!dims) {
            EXPECT_TRUE(Gfx().Draws().empty());
            continue;
        }
        ASSERT_EQ(Gfx().Draws().size(), 1u);
        const RecordingGraphics::Draw& quad = Gfx().Draws()[0];
        EXPECT_EQ(quad.vertices.size(), 6u);
        EXPECT_EQ(quad.primitive, graphics::kPrimitiveTriangleList);
        EXPECT_EQ(quad.texture0, nullptr);
        // The top byte is the alpha: 0x99 = 153, and 153 / 255 = 0.6, so black covers the picture
        // at 60 percent.
        for (const graphics::Vertex2D& v : quad.vertices) EXPECT_EQ(v.colour, 0x99000000u);
        // The whole screen, whatever the render arguments.
        const RecordingGraphics::Box box = quad.Bounds();
        // Both edges are shifted by the same half pixel, so the quad still has the full width and
        // height of the screen.
        EXPECT_NEAR(box.left, -0.5f, 0.01f);
        EXPECT_NEAR(box.right, spritetest::kScreenWidth - 0.5f, 0.01f);
        EXPECT_NEAR(box.bottom, spritetest::kScreenHeight - 0.5f, 0.01f);
    }
}

TEST_F(PopupBaseTest, TheFrameworkPopupsNameTheirPanelsAndBehaveByTheirFlags) {
    using Make = std::function<std::unique_ptr<wvh::WVHPopup>(wvh::WVHLevel*)>;
    const struct {
        const char* layout;
        // The makers that ignore their argument build popups without a level, and their rows have
        // pauses and centres false accordingly.
        Make make;
        bool dims;
        bool pauses;
        bool centres;
    } kinds[] = {
        {"endlevel", [](wvh::WVHLevel* l) { return std::make_unique<wvh::WVHEndLevelUI>(l); }, false, false, true},
        {"startlevel", [](wvh::WVHLevel*) { return std::make_unique<wvh::WVHStartLevelUI>(); }, true, false, false},
        {"replaylevel", [](wvh::WVHLevel*) { return std::make_unique<wvh::WVHReplayLevelUI>(); }, true, false, false},
        {"menu_screen", [](wvh::WVHLevel* l) { return std::make_unique<wvh::WVHPropMenuUI>(l); }, true, true, true},
        {"slideoutmenu_game", [](wvh::WVHLevel* l) { return std::make_unique<wvh::WVHFoldoutMenuGame>(l); }, false,
         true, false},
        {"slideoutmenu_main", [](wvh::WVHLevel*) { return std::make_unique<wvh::WVHFoldoutMenuMain>(); }, false, false,
         false},
        {"menu_item", [](wvh::WVHLevel* l) { return std::make_unique<wvh::WVHMenuSelectUI>(l); }, true, false, true},
        {"upgrade_menu", [](wvh::WVHLevel* l) { return std::make_unique<wvh::WVHUpgradeUI>(l); }, false, false, true},
        {"selectprofilepic", [](wvh::WVHLevel*) { return std::make_unique<wvh::WVHProfileUI>(); }, false, false, false},
        {"upgrade_item", [](wvh::WVHLevel* l) { return std::make_unique<wvh::WVHUpgradeItemUI>(l); }, true, true, true},
    };
    // "centres": the window moves beside the vertical bar; popups made without a level never
    // move it, nor pause.
    m_Level->SetCamera({0.0f, 0.0f}, 1.0f);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.layout);
        Popups().Clear();
        UI().RemoveAllPanels();
        // Written before the popup is made, as the constructor preloads the panel under this
        // layout name.
        WriteWindowPanel(kind.layout, "{ 1, 1 }");
        m_Level->Resume();
        std::unique_ptr<wvh::WVHPopup> popup = kind.make(m_Level.get());
        EXPECT_EQ(popup->GetLayoutName(), kind.layout);
        ASSERT_NE(Popups().FindPopup(kind.layout), nullptr);  // preloaded by the constructor

        Gfx().ClearRecord();
        popup->RenderBackground({0.0f, 0.0f}, 1.0f);
        EXPECT_EQ(Gfx().Draws().size(), kind.dims ? 1u : 0u);
        popup->Show();
        ASSERT_NE(popup->GetPopup(), nullptr);
        // No frame has run yet: the pause takes effect within Show.
        EXPECT_EQ(m_Level->IsPaused(), kind.pauses);
        // Only y is compared. It tells the two outcomes apart: 0.25 is the window's own centre,
        // 0.5 the middle of the screen.
        EXPECT_NEAR(Window(*popup)->GetCenter().y, kind.centres ? 0.5f : 0.25f, 1e-5f);
        popup->Hide();
        EXPECT_FALSE(m_Level->IsPaused());
    }
}

TEST_F(PopupBaseTest, TheLoadingScreenPreloadsTheFrameworkPanelsInOrder) {
    const std::vector<std::string> names = {"menu_item",   "pause", "menu_screen",  "newcustomers",
                                            "replaylevel", "story", "upgrade_item", "upgrade_menu"};
    for (const std::string& name : names) WriteWindowPanel(name, "{ 1, 1 }");
    // Emptied so that the list read below holds nothing but what PreloadPopupPanels adds.
    Popups().Clear();
    wvh::PreloadPopupPanels();
    std::vector<std::string> preloaded;
    for (const auto& popup : Popups().GetPopups()) {
        EXPECT_NE(popup->GetPanel(), nullptr) << popup->GetName();
        preloaded.push_back(popup->GetName());
    }
    // The files were written in another order than this one, so the writing order plays no part.
    // The whole list is compared: an extra, missing or misplaced panel fails the test.
    EXPECT_EQ(preloaded, (std::vector<std::string>{"menu_item", "menu_screen", "newcustomers", "pause", "replaylevel",
                                                   "story", "upgrade_item", "upgrade_menu"}));
}

}  // namespace
