// The demo game's main-menu panel, loaded from the demo's data folder through a real UI
// manager: its widgets and pictures, its texts in both languages, and the pointer driven
// through the real mouse state into its buttons, check box and slider.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/input/mouse_state.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/support/log_capture.h"
#include "tests/demos/wv1/demo_screen_test.h"

namespace {

constexpr const char* kMenuFile = "ui/main_menu.ui";

// The menu in the demo's data folder on the manager tests' recording renderer, with the
// manager listening to the real mouse and panel scripts run in a real Lua state.
class DemoMenu : public demotest::DemoScreenTest {
protected:
    void SetUp() override {
        DemoScreenTest::SetUp();
        Gfx().AddPicture("ui/main_menu/checkbox_off.png", 32, 32);
        Gfx().AddPicture("ui/main_menu/checkbox_on.png", 32, 32);
        Gfx().AddPicture("ui/main_menu/slider_track.png", 256, 16);
        Gfx().AddPicture("ui/main_menu/slider_knob.png", 32, 32);

        m_lua.reset(script::ScriptHelper::CreateState(false));
        ASSERT_NE(m_lua, nullptr);
        Manager().SetScriptRunner([this](const std::string& line) {
            m_lines.push_back(line);
            return script::ScriptHelper::DoString(m_lua.get(), line);
        });

        m_menu = Manager().AddPanel(kMenuFile);
        ASSERT_NE(m_menu, nullptr);
    }

    ui::UIWidget* Child(const std::string& name) {
        ui::UIWidget* child = m_menu->FindChild(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    script::StatePtr m_lua;
    std::vector<std::string> m_lines;  // every line the panel asked to run
    ui::UIWidget* m_menu = nullptr;
};

TEST_F(DemoMenu, LoadsWithEveryWidgetOfItsKindAndPicturesThatExist) {
    EXPECT_EQ(m_menu->GetName(), "MainMenu");
    EXPECT_EQ(m_menu->GetKind(), ui::kKindPanel);
    EXPECT_TRUE(m_menu->IsBlockAll());
    EXPECT_EQ(Manager().GetTopPanel(true), m_menu);

    struct Case {
        const char* name;
        int32_t kind;
        int32_t stateImages;  // mouse states 0, 1, 2 with a picture
    };
    const Case cases[] = {
        {"Background", ui::kKindWidget, 1},  {"Title", ui::kKindWidget, 0},
        {"PlayButton", ui::kKindWidget, 3},  {"SETTINGS", ui::kKindWidget, 3},
        {"QUIT_GAME", ui::kKindWidget, 3},  {"ListsButton", ui::kKindWidget, 3},
        {"CHANGE_USER", ui::kKindWidget, 3}, {"ACHIEVEMENTS", ui::kKindWidget, 3},
        {"MusicLabel", ui::kKindWidget, 0},  {"MusicCheckBox", ui::kKindCheckBox, 0},
        {"VolumeLabel", ui::kKindWidget, 0}, {"VolumeSlider", ui::kKindSlider, 1},
    };
    for (const Case& c : cases) {
        ui::UIWidget* widget = Child(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->GetKind(), c.kind) << c.name;
        int32_t images = 0;
        for (int32_t state = 0; state < 3; ++state) images += widget->GetSprite(state).GetImage() ? 1 : 0;
        EXPECT_EQ(images, c.stateImages) << c.name;
        // Everything lies on the screen.
        EXPECT_GE(widget->GetPos().x, 0.0f) << c.name;
        EXPECT_GE(widget->GetPos().y, 0.0f) << c.name;
        EXPECT_LE(widget->GetPos().x + widget->GetSize().x, 1.0f + 1e-4f) << c.name;
        EXPECT_LE(widget->GetPos().y + widget->GetSize().y, 1.0f + 1e-4f) << c.name;
    }
    auto* box = dynamic_cast<ui::UICheckBox*>(Child("MusicCheckBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsChecked());
    auto* slider = dynamic_cast<ui::UISlider*>(Child("VolumeSlider"));
    ASSERT_NE(slider, nullptr);
    EXPECT_NEAR(slider->GetValue(true), 0.8f, 1e-6f);
    EXPECT_GT(slider->GetButtonSize().x, 0.0f) << "the knob picture sets the button size";

    // Every picture the panel asked for is a file of the data folder.
    std::set<std::string> asked(Gfx().RequestedNames().begin(), Gfx().RequestedNames().end());
    EXPECT_EQ(asked.size(), 8u);
    for (const std::string& name : asked) EXPECT_TRUE(std::filesystem::is_regular_file(name)) << name;
}

TEST_F(DemoMenu, ButtonsAreStackedInOrderWithoutOverlapping) {
    const std::vector<std::vector<const char*>> columns = {
        {"Title", "PlayButton", "SETTINGS", "QUIT_GAME", "MusicCheckBox", "VolumeSlider"},
        {"CHANGE_USER", "ACHIEVEMENTS", "ListsButton"}};
    for (const auto& column : columns) {
        float bottom = -1.0f;
        for (const char* name : column) {
            ui::UIWidget* widget = Child(name);
            EXPECT_GT(widget->GetPos().y, bottom) << name << " lies below what comes before it";
            bottom = widget->GetPos().y + widget->GetSize().y;
        }
    }
    // Nothing but the background lies under another widget.
    std::vector<const ui::UIWidget*> widgets;
    for (const auto& entry : m_menu->GetChildList())
        if (entry.value && entry.value->GetName() != "Background") widgets.push_back(entry.value);
    for (size_t i = 0; i < widgets.size(); ++i) {
        const math::Vec2 a0 = widgets[i]->GetPos(), a1 = a0 + widgets[i]->GetSize();
        for (size_t j = i + 1; j < widgets.size(); ++j) {
            const math::Vec2 b0 = widgets[j]->GetPos(), b1 = b0 + widgets[j]->GetSize();
            const bool apart = a1.x <= b0.x + 1e-4f || b1.x <= a0.x + 1e-4f || a1.y <= b0.y + 1e-4f || b1.y <= a0.y + 1e-4f;
            EXPECT_TRUE(apart) << widgets[i]->GetName() << " and " << widgets[j]->GetName();
        }
    }
}

TEST_F(DemoMenu, EveryTextKeyIsInBothLanguages) {
    for (const char* language : {"english", "french"}) {
        SCOPED_TRACE(language);
        const std::set<std::string> keys = demotest::StringTableKeys(language);
        for (const char* name :
             {"Title", "PlayButton", "SETTINGS", "QUIT_GAME", "ListsButton", "CHANGE_USER", "ACHIEVEMENTS",
              "MusicLabel", "VolumeLabel"}) {
            const std::string key = Child(name)->GetText();  // no string table loaded: the key itself
            EXPECT_FALSE(key.empty()) << name;
            EXPECT_EQ(keys.count(key), 1u) << name << " shows " << key;
        }
    }
}

TEST_F(DemoMenu, EachButtonRunsItsLogLineWhenClicked) {
    struct Case {
        const char* button;
        const char* logged;
    };
    const Case cases[] = {{"PlayButton", "main_menu: play"},
                          {"SETTINGS", "main_menu: options"},
                          {"QUIT_GAME", "main_menu: quit"},
                          {"ListsButton", "main_menu: lists"},
                          {"CHANGE_USER", "main_menu: players"},
                          {"ACHIEVEMENTS", "main_menu: achievements"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        m_lines.clear();
        testsupport::LogCapture log;
        ClickAt(Child(c.button)->GetCenter());
        ASSERT_EQ(m_lines.size(), 1u);
        EXPECT_EQ(log.Count(c.logged), 1) << "the line ran and logged";
        for (const auto& entry : log.Entries()) {
            if (entry.text.find(c.logged) != std::string::npos) {
                EXPECT_EQ(entry.level, util::MSG_SCRIPT);
            }
        }
    }
}

TEST_F(DemoMenu, APressThatEndsAwayFromTheButtonRunsNothing) {
    PressAt(Child("PlayButton")->GetCenter());
    ReleaseAt(Child("SETTINGS")->GetCenter());
    PressAt({0.05f, 0.95f});  // the bare background
    ReleaseAt(Child("QUIT_GAME")->GetCenter());
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(DemoMenu, ButtonsShowOverAndPressedStatesUnderThePointer) {
    ui::UIWidget* play = Child("PlayButton");
    ui::UIWidget* options = Child("SETTINGS");
    EXPECT_EQ(play->GetMouseState(), 0);
    PointAt(play->GetCenter());
    EXPECT_EQ(play->GetMouseState(), 1);
    EXPECT_EQ(options->GetMouseState(), 0);
    m_mouse.OnMousePress(input::kMouseLeft);
    Frame();
    EXPECT_EQ(play->GetMouseState(), 2);
    ReleaseAt(options->GetCenter());
    EXPECT_EQ(play->GetMouseState(), 0);
    EXPECT_EQ(options->GetMouseState(), 1);
}

TEST_F(DemoMenu, TheMusicCheckBoxTogglesOnEachClickInsideIt) {
    auto* box = dynamic_cast<ui::UICheckBox*>(Child("MusicCheckBox"));
    ASSERT_NE(box, nullptr);
    m_events.Listen(box, {ui::kEventLmbRelease});
    const bool expected[] = {false, true, false};
    for (bool checked : expected) {
        ClickAt(box->GetCenter());
        EXPECT_EQ(box->IsChecked(), checked);
    }
    EXPECT_EQ(m_events.Events().size(), 3u);
    // Next to it: nothing changes.
    ClickAt(box->GetPos() + math::Vec2(box->GetSize().x * 2.0f, box->GetSize().y / 2.0f));
    EXPECT_FALSE(box->IsChecked());
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(DemoMenu, TheVolumeSliderFollowsADragAndKeepsTheReleaseOutsideIt) {
    auto* slider = dynamic_cast<ui::UISlider*>(Child("VolumeSlider"));
    ASSERT_NE(slider, nullptr);
    m_events.Listen(slider, {ui::kEventSliderChange});
    const math::Vec2 pos = slider->GetPos();
    const math::Vec2 size = slider->GetSize();
    const auto along = [&](float value) { return math::Vec2(pos.x + value * size.x, pos.y + size.y / 2.0f); };

    PressAt(along(0.8f));  // on the knob
    EXPECT_EQ(Manager().GetCaptureWidget(), slider);
    PointAt(along(0.25f));
    EXPECT_NEAR(slider->GetValue(true), 0.25f, 1e-3f);
    EXPECT_FALSE(m_events.Events().empty());

    // Down over the Quit button and far to the left: the slider keeps the pointer, clamped.
    const math::Vec2 quit = Child("QUIT_GAME")->GetCenter();
    PointAt(quit);
    EXPECT_EQ(Child("QUIT_GAME")->GetMouseState(), 0) << "the captured pointer lights no button";
    ReleaseAt({0.01f, quit.y});
    EXPECT_FLOAT_EQ(slider->GetValue(true), 0.0f);
    EXPECT_EQ(Manager().GetCaptureWidget(), nullptr);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_TRUE(m_lines.empty()) << "the release over the background ran no button's line";

    // A click on the track puts the knob there.
    ClickAt(along(0.6f));
    EXPECT_NEAR(slider->GetValue(true), 0.6f, 1e-3f);
}

TEST_F(DemoMenu, ThePointerIsOverTheUIEverywhereOnTheMenuAndPanelsBelowGetNothing) {
    // A panel loaded after the menu and moved under it.
    const std::string file = WriteFile("under.ui", R"lua(Panel = { Type = "panel", Name = "Under", Size = { 1, 1 },
        Children = { { Name = "UnderButton", Pos = { 0.0, 0.9 }, Size = { 0.1, 0.1 }, lmb_release = "LOG('under')" } } })lua");
    ui::UIWidget* under = Manager().AddPanel(Folder().Path() + "/" + file);
    ASSERT_NE(under, nullptr);
    Manager().MovePanelBelow(under, m_menu);
    ASSERT_EQ(Manager().GetTopPanel(false), m_menu);

    const math::Vec2 corner{0.05f, 0.95f};
    EXPECT_TRUE(Manager().IsMouseOverUI(corner));
    ClickAt(corner);
    EXPECT_TRUE(m_lines.empty());

    m_menu->SetVisible(false);
    ClickAt(corner);
    EXPECT_EQ(m_lines, (std::vector<std::string>{"LOG('under')"}));
}

}  // namespace
