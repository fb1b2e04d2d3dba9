#pragma once
// wvh::WVHAchievementState: the trophy room's game state (registered by the game under
// kStateName, reached from the map panel's trophy button). It owns the layered picture
// (WVHAchievementDisplay, made on the first visit and kept for the next ones) and, while
// it is shown, the panel "ui/show_achievement.ui" with the detail board "trophy_bg" and the
// "back_btn" that fades back to the map.
//
// Every visit shows each achievement's earned or unearned layer; the achievements earned
// since the last visit (the profile's new-achievement list) glow, and the list is emptied.
// A click on a layer of an achievement fills and shows the detail board; a click on any
// other layer hides it. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gameflow/flow/ui_state.h"

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHAchievementDisplay;

class WVHAchievementState : public gameflow::UIState {
public:
    static constexpr const char* kStateName = "achievements";
    static constexpr const char* kPanelFile = "ui/show_achievement.ui";
    static constexpr const char* kMusic = "theme_main";
    static constexpr const char* kBackState = "map";
    static constexpr const char* kTransition = "fade";

    // The camera is not owned (null: the game-flow manager's).
    explicit WVHAchievementState(camera::AbstractCamera* camera);
    ~WVHAchievementState() override;
    std::string GetTypeName() const override { return "achievements"; }

    // ---- GameState -------------------------------------------------------------------------
    // The music, the picture on the first visit, the panel with its board hidden and its
    // back button, the layers refreshed, then the UI state. False when the panel does not
    // load (nothing else is set up then).
    bool OnEnter() override;
    // The panel is hidden and unloaded; the picture stays for the next visit.
    bool OnExit() override;
    // The picture's reveal timers, then the UI state.
    bool Tick(float dt) override;
    // The picture at (0, 0) and scale 1, under the panel. True.
    bool RenderBelowUI() override;

    // ---- The room ---------------------------------------------------------------------------
    // Fills the detail board from the achievement whose earned or unearned layer has that
    // name and shows it; hides it when no achievement has such a layer.
    virtual void ShowDetails(const std::string& layerName);
    // A new picture, read from its scene file.
    virtual void InitDisplay();
    // Each achievement's earned or unearned layer, the new ones revealing; empties the
    // profile's new-achievement list. Only with an achievements system.
    virtual void RefreshLayers();

    WVHAchievementDisplay* GetDisplay() const { return m_Display.get(); }
    ui::UIWidget* GetDetailBoard() const { return m_DetailBoard; }
    ui::UIWidget* GetPanel() const { return m_Panel; }
    bool IsDisplayReady() const { return m_DisplayReady; }

    // ---- Input: the pointer and the keys go to the picture ------------------------------------
    using gameflow::UIState::OnDrag;
    using gameflow::UIState::OnDrop;
    using gameflow::UIState::OnMouseDown;
    using gameflow::UIState::OnMouseHeld;
    using gameflow::UIState::OnMouseLeave;
    using gameflow::UIState::OnMouseMove;
    using gameflow::UIState::OnMouseUp;
    using gameflow::UIState::OnMouseWheel;
    void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position) override;
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer) override;
    void OnMouseHeld(const input::MouseButtonState& button, const input::MousePointer& pointer) override;
    void OnMouseWheel(int32_t sign, const input::MousePointer& pointer) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override;
    void OnDrag(const math::Vec2& dragStart, const input::MousePointer& pointer) override;
    void OnDrop(const math::Vec2& dragStart, const input::MousePointer& pointer) override;
    void OnMouseLeave(const input::MousePointer& pointer) override;
    // The UI state's keys (the popups' back key, the screenshot tool) first, then the picture's.
    void OnKeyDown(const input::KeyState& key) override;
    void OnKeyHeld(const input::KeyState& key) override;

private:
    static bool OnBack(void* self, int32_t eventId, ui::UIWidget* widget);

    std::unique_ptr<WVHAchievementDisplay> m_Display;
    ui::UIWidget* m_DetailBoard = nullptr;
    ui::UIWidget* m_Panel = nullptr;
    bool m_DisplayReady = false;
};

}  // namespace wvh
