#pragma once
// The game's two slide-out menus: the pause menu of a level (wv1::WV1FoldoutMenuGame) and the
// main menu's (wv1::WV1FoldoutMenuMain). They behave as the framework's; the handlers the
// game takes over first tell the game's reporting hook what the player chose, which reports
// nothing in this game.

#include <cstdint>

#include "wvh/ui/foldouts/wvh_foldout_menu_game.h"
#include "wvh/ui/foldouts/wvh_foldout_menu_main.h"

namespace wv1 {

class WV1FoldoutMenuGame : public wvh::WVHFoldoutMenuGame {
public:
    explicit WV1FoldoutMenuGame(wvh::WVHLevel* level) : wvh::WVHFoldoutMenuGame(level) {}

    void OnHowToPlayClicked(int32_t eventId, ui::UIWidget* widget) override;
    void OnExitConfirmed(int32_t eventId, ui::UIWidget* widget) override;

protected:
    // What the player chose in the menu; nothing here.
    virtual void Report(const char* choice) {}
};

class WV1FoldoutMenuMain : public wvh::WVHFoldoutMenuMain {
public:
    WV1FoldoutMenuMain() = default;

    void OnExitClicked(int32_t eventId, ui::UIWidget* widget) override;
    void OnWhoswhoClicked(int32_t eventId, ui::UIWidget* widget) override;
    void OnOurStoriesClicked(int32_t eventId, ui::UIWidget* widget) override;

protected:
    // The page the player opened; nothing here.
    virtual void Report(const char* choice) {}
};

}  // namespace wv1
