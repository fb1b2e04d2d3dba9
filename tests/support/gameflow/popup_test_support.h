#pragma once
// What the popup tests share: a UI manager and a popup manager of their own on the sprite
// tests' recording renderer, in an empty working folder where the tests write their panel
// files and "infos/popup_anim.lua"; synthetic mouse clicks routed through the UI manager;
// and a recorder of the popup manager's four notifications.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/popup/ui_popup_animations.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace popuptest {

// Entries such as "opened:Alpha", "closed:Alpha", "open-requested:Alpha".
class PopupJournal {
public:
    void Attach(gameflow::UIPopupManager& manager);
    std::vector<std::string> entries;

private:
    static void OnOpened(gameflow::UIPopup* popup, void* self, uint32_t);
    static void OnClosed(gameflow::UIPopup* popup, void* self, uint32_t);
    static void OnOpenRequested(gameflow::UIPopup* popup, void* self, uint32_t);
    static void OnCloseRequested(gameflow::UIPopup* popup, void* self, uint32_t);
};

class PopupTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A full-screen panel file "ui/<file>.ui" named `name` with the given children (Lua
    // table items) and extra keys.
    void WritePanel(const std::string& file, const std::string& name, const std::string& children = "",
                    const std::string& keys = "");
    // Writes "infos/popup_anim.lua" and (re)builds the popup manager over it.
    void UseAnimations(const std::string& script);
    // Rebuilds the popup manager (after the animation file changed).
    void MakeManager();

    // One frame: the popups, then the UI (which runs the movers).
    void Frame(float dt = 0.05f);
    // Frames until no panel has movers left (at most 10 s).
    void SettleMovers();
    void Click(const math::Vec2& point);
    void ClickWidget(const ui::UIWidget* widget);
    // Panel names bottom to top, visible panels only.
    std::vector<std::string> VisiblePanels() const;

    gameflow::UIPopupManager& Popups() { return *m_popups; }
    ui::UIManager& UI() { return *m_ui; }

    std::unique_ptr<ui::UIManager> m_ui;
    std::unique_ptr<gameflow::UIPopupAnimations> m_animations;
    std::unique_ptr<gameflow::UIPopupManager> m_popups;
    PopupJournal m_journal;
    bool m_appRunning = false;
    bool m_changing = false;
    // The widget host before the test's own manager made itself current; it is again after.
    ui::WidgetHost* m_previousHost = nullptr;
};

}  // namespace popuptest
