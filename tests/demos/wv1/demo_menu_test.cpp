// The game's main-menu panel, loaded from the demo's data folder through a real UI manager:
// its widgets and pictures, its texts in both languages, and the pointer driven through the
// real mouse state into its buttons.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/script/scripthelper.h"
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

        m_lua.reset(script::ScriptHelper::CreateState(false));
        ASSERT_NE(m_lua, nullptr);
        Manager().SetScriptRunner([this](const std::string& line) {
            m_lines.push_back(line);
            return script::ScriptHelper::DoString(m_lua.get(), line);
        });

        m_Menu = Manager().AddPanel(kMenuFile);
        ASSERT_NE(m_Menu, nullptr);
    }

    ui::UIWidget* Child(const std::string& name) {
        ui::UIWidget* child = m_Menu->FindChild(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    script::StatePtr m_lua;
    std::vector<std::string> m_lines;  // every line the panel asked to run
    ui::UIWidget* m_Menu = nullptr;
};

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The buttons the menu state binds, the five profile slots with their labels and the
// selector frame.
std::vector<std::string> StateWidgets() {
    std::vector<std::string> names = {"button_play", "button_settings", "button_exit", "profile_selector"};
    for (int i = 1; i <= 5; ++i) {
        names.push_back("profile" + std::to_string(i));
        names.push_back("levelprogress" + std::to_string(i));
    }
    return names;
}

TEST_F(DemoMenu, LoadsWithEveryWidgetTheMenuStateBindsAndPicturesThatExist) {
    EXPECT_EQ(m_Menu->GetKind(), ui::kKindPanel);
    EXPECT_TRUE(m_Menu->IsBlockAll());
    EXPECT_EQ(Manager().GetTopPanel(true), m_Menu);
    for (const std::string& name : StateWidgets()) {
        ui::UIWidget* widget = Child(name);
        ASSERT_NE(widget, nullptr);
        // Everything lies on the screen.
        EXPECT_GE(widget->GetPos().x, 0.0f) << name;
        EXPECT_GE(widget->GetPos().y, 0.0f) << name;
        EXPECT_LE(widget->GetPos().x + widget->GetSize().x, 1.0f + 1e-4f) << name;
        EXPECT_LE(widget->GetPos().y + widget->GetSize().y, 1.0f + 1e-4f) << name;
    }
    for (const char* button : {"button_play", "button_settings", "button_exit"}) {
        int32_t images = 0;
        for (int32_t state = 0; state < 3; ++state) images += Child(button)->GetSprite(state).GetImageName().empty() ? 0 : 1;
        EXPECT_EQ(images, 3) << button;
    }
    // The slots start as the empty slot, the frame is the profile popup's: both are sprite
    // entries of the sprite sets the loading screen reads.
    const std::string sprites = ReadText("infos/spritelist.lua") + ReadText("ui_img/menu/sprites.lua");
    EXPECT_NE(sprites.find("\"ui_img/menu/sprites.lua\""), std::string::npos);
    EXPECT_NE(sprites.find("Name = \"profile_off\", ImageFile = \"ui_img/menu/profile_off.png\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file("ui_img/menu/profile_off.png"));
    // The frame lies around the first slot and never takes its click.
    const ui::UIWidget* slot = Child("profile1");
    const ui::UIWidget* frame = Child("profile_selector");
    EXPECT_LE(frame->GetPos().x, slot->GetPos().x);
    EXPECT_LE(frame->GetPos().y, slot->GetPos().y);
    EXPECT_GE(frame->GetPos().x + frame->GetSize().x, slot->GetPos().x + slot->GetSize().x);
    EXPECT_GE(frame->GetPos().y + frame->GetSize().y, slot->GetPos().y + slot->GetSize().y);

    // Every file picture the panel asked for is a file of the data folder.
    std::set<std::string> asked(Gfx().RequestedNames().begin(), Gfx().RequestedNames().end());
    EXPECT_FALSE(asked.empty());
    for (const std::string& name : asked) EXPECT_TRUE(std::filesystem::is_regular_file(name)) << name;
}

TEST_F(DemoMenu, NothingButTheBackgroundAndTheSelectorFrameLiesUnderAnotherWidget) {
    std::vector<const ui::UIWidget*> widgets;
    for (const auto& entry : m_Menu->GetChildList()) {
        if (entry.value && entry.value->GetName() != "Background" && entry.value->GetName() != "profile_selector")
            widgets.push_back(entry.value);
    }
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
        for (const char* name : {"Title", "button_play", "button_settings", "button_exit"}) {
            const std::string key = Child(name)->GetText();  // no string table loaded: the key itself
            EXPECT_FALSE(key.empty()) << name;
            EXPECT_EQ(keys.count(key), 1u) << name << " shows " << key;
        }
        // The state's own keys: the quit question and a label for every stage (keys are
        // found without regard to case; the first stages' keys are the shop's "stage_<n>").
        std::set<std::string> lowered;
        for (const std::string& key : keys) lowered.insert(util::ToLower(key));
        EXPECT_EQ(lowered.count("txt_sure_quit"), 1u);
        for (int stage = 1; stage <= 60; ++stage) EXPECT_EQ(lowered.count("stage_" + std::to_string(stage)), 1u) << stage;
    }
}

TEST_F(DemoMenu, EachButtonAndSlotRaisesItsReleaseWhenClicked) {
    std::vector<std::string> names = {"button_play", "button_settings", "button_exit", "profile1", "profile5"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ui::UIWidget* widget = Child(name);
        ASSERT_NE(widget, nullptr);
        m_events.Clear();
        m_events.Listen(widget, {ui::kEventLmbRelease});
        ClickAt(widget->GetCenter());
        EXPECT_EQ(m_events.Events().size(), 1u);
    }
    EXPECT_TRUE(m_lines.empty()) << "the buttons run no console lines";
}

TEST_F(DemoMenu, ButtonsShowOverAndPressedStatesUnderThePointer) {
    ui::UIWidget* play = Child("button_play");
    ui::UIWidget* settings = Child("button_settings");
    EXPECT_EQ(play->GetMouseState(), 0);
    PointAt(play->GetCenter());
    EXPECT_EQ(play->GetMouseState(), 1);
    EXPECT_EQ(settings->GetMouseState(), 0);
    m_mouse.OnMousePress(input::kMouseLeft);
    Frame();
    EXPECT_EQ(play->GetMouseState(), 2);
    ReleaseAt(settings->GetCenter());
    EXPECT_EQ(play->GetMouseState(), 0);
    EXPECT_EQ(settings->GetMouseState(), 1);
}

TEST_F(DemoMenu, ThePointerIsOverTheUIEverywhereOnTheMenuAndPanelsBelowGetNothing) {
    // A panel loaded after the menu and moved under it.
    const std::string file = WriteFile("under.ui", R"lua(Panel = { Type = "panel", Name = "Under", Size = { 1, 1 },
        Children = { { Name = "UnderButton", Pos = { 0.0, 0.9 }, Size = { 0.1, 0.1 }, lmb_release = "LOG('under')" } } })lua");
    ui::UIWidget* under = Manager().AddPanel(Folder().Path() + "/" + file);
    ASSERT_NE(under, nullptr);
    Manager().MovePanelBelow(under, m_Menu);
    ASSERT_EQ(Manager().GetTopPanel(false), m_Menu);

    const math::Vec2 corner{0.05f, 0.95f};
    EXPECT_TRUE(Manager().IsMouseOverUI(corner));
    ClickAt(corner);
    EXPECT_TRUE(m_lines.empty());

    m_Menu->SetVisible(false);
    ClickAt(corner);
    EXPECT_EQ(m_lines, (std::vector<std::string>{"LOG('under')"}));
}

}  // namespace
