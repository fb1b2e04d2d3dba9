#pragma once
// What the profile and language dialog tests share: the process's UI and popup managers
// (the settings reach them through their Instance) on the sprite tests' renderer, in an
// empty working folder where the tests write the dialogs' panel files; a fresh save store
// in that folder; the application hooks answered by the test; a settings object whose
// hooks the test turns; string tables built on the spot; clicks routed through the UI
// manager.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/settings/game_settings.h"
#include "engine/gameflow/settings/settings_app_hooks.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace settingstest {

// The application as far as the dialogs ask it; registered for its lifetime.
class TestAppHooks : public gameflow::SettingsAppHooks {
public:
    TestAppHooks() { SetInstance(this); }

    bool HasApplication() override { return true; }
    bool IsFullscreen() override { return fullscreen; }
    bool AllowsFullscreen() override { return allowsFullscreen; }
    bool CheatsAllowed() override { return cheats; }
    void SetWindowTitle(const std::string& key) override { titles.push_back(key); }

    bool fullscreen = false;
    bool allowsFullscreen = true;
    bool cheats = false;
    std::vector<std::string> titles;
};

// The settings with every hook the dialogs read turned by a field. The display switch is
// recorded instead of run: these tests have no window to switch.
class TestSettings : public gameflow::GameSettings {
public:
    bool OpenCreateProfileWhenEmpty() override { return openCreateWhenEmpty; }
    bool PrefillProfileName() override { return prefillName; }
    bool LocalizeDefaultName() override { return localizeDefaultName; }
    bool ShowLanguageImages() override { return languageImages; }
    bool FitLanguageRows() override { return fitLanguageRows; }
    bool NameInDeleteQuestion() override { return nameInDeleteQuestion; }
    std::string GetLanguageRowFont() override { return languageRowFont; }
    int32_t GetMaxProfiles() override { return maxProfiles; }
    bool ShowProfileArrows() override { return showProfileArrows; }
    bool UseProfileScrollList() override { return profileScrollList; }
    void ToggleFullScreen(ui::UIWidget* checkBox, bool showMessages) override {
        fullScreenToggles.emplace_back(checkBox, showMessages);
    }

    bool openCreateWhenEmpty = true;
    bool prefillName = false;
    bool localizeDefaultName = false;
    bool languageImages = false;
    bool fitLanguageRows = false;
    bool nameInDeleteQuestion = false;
    std::string languageRowFont;
    int32_t maxProfiles = 7;
    bool showProfileArrows = false;
    bool profileScrollList = false;
    std::vector<std::pair<ui::UIWidget*, bool>> fullScreenToggles;
};

// A store that keeps the display mode per profile.
class ProfileSettingsStore : public savetest::LegacyStore {
public:
    using LegacyStore::LegacyStore;
    bool UsesProfileSettings() const override { return true; }
};

class SettingsDialogTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A full-screen panel "ui/<file>.ui" named `name` with the children (Lua table items).
    void WritePanel(const std::string& file, const std::string& name, const std::string& children);
    // A child table: a widget of 0.1 x 0.05 at (x, y), with extra keys.
    static std::string Child(const std::string& name, float x, float y, const std::string& keys = "");
    // Writes the table of (key, text) pairs to `file` and loads it as the current texts.
    void UseStrings(const std::string& file, const std::vector<std::pair<std::u16string, std::u16string>>& texts);
    // Makes the popup from the panel file as the settings' start-up does.
    gameflow::UIPopup* CreatePopup(const std::string& file, const std::string& closeWidget = "");
    // A store of the given kind in the working folder, loaded (fresh: what the dialogs saved
    // before is removed) and made current.
    template <typename Store = savetest::LegacyStore>
    void MakeStore() {
        save::GameRMS::SetInstance(nullptr);
        const std::string path = m_host.folder + m_host.fileName;
        std::filesystem::remove(path);
        std::filesystem::remove(path + "_");
        m_store = std::make_unique<Store>(m_host);
        m_store->Load();
        save::GameRMS::SetInstance(m_store.get());
    }
    void AddProfiles(const std::vector<std::string>& names);

    // One frame of the popups and the UI.
    void Frame(float dt = 0.05f);
    void Click(const ui::UIWidget* widget);
    // The click, then the frame that carries out the popups it asked for.
    void ClickAndFrame(const ui::UIWidget* widget) {
        Click(widget);
        Frame();
    }
    bool IsOpen(const std::string& popup) const { return Popups().IsPopupOpen(popup); }
    ui::UIWidget* Widget(const std::string& popup, const std::string& name) const;

    gameflow::UIPopupManager& Popups() const { return gameflow::UIPopupManager::Instance(); }
    ui::UIManager& UI() const { return ui::UIManager::GetInstance(); }
    save::GameRMS& Store() { return *m_store; }

    savetest::TestHost m_host{Folder().Path()};
    std::unique_ptr<save::GameRMS> m_store;
    TestAppHooks m_app;
    TestSettings m_settings;
};

}  // namespace settingstest
