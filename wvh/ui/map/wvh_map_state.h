#pragma once
// wvh::WVHMapState: the world map's game state (registered under
// WVHConfig::GetMapStateName). It owns the map (WVHMap, made through the framework factory
// on first need) and the map panel (WVHMapUI over "ui/map.ui"), passes the player's pointer
// and keys to the map, ticks it and draws it under the panel. The profile reaches the map
// through GetMap (WVHWorldMapSource), which makes the map when there is none.
//
// The first entry sets the map and the panel up; every entry refreshes the map, walks or
// puts the avatar to the current stage (at once on the first entry), refreshes the region
// tabs and shows the panel. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gameflow/flow/ui_state.h"
#include "wvh/data/profile/wvh_world_map.h"
#include "wvh/ui/map/wvh_map.h"

namespace wvh {

class WVHMapUI;

class WVHMapState : public gameflow::UIState, public WVHWorldMapSource {
public:
    static constexpr const char* kPanelFile = "ui/map.ui";

    // The camera is not owned (null: the game-flow manager's).
    explicit WVHMapState(camera::AbstractCamera* camera);
    // Deletes the map (which unregisters itself as the current one), then the panel.
    ~WVHMapState() override;
    std::string GetTypeName() const override { return "world_map"; }

    // ---- GameState -------------------------------------------------------------------------
    // The UI state's preparation; on the first visit also the map and the panel.
    void Init() override;
    bool OnEnter() override;
    // Hides the panel, then leaves as every UI state does.
    bool OnExit() override;
    // The map, the achievements (their timers and pop-ups), then the UI state.
    bool Tick(float dt) override;
    // The map keeps moving while a screen transition runs.
    bool TickTransition(float dt) override;
    // The map under the panel, at its scroll offset and zoom. True.
    bool RenderBelowUI() override;

    // ---- WVHWorldMapSource ------------------------------------------------------------------
    // The map, made through the framework factory (and made the current map) when there is
    // none; null when the factory makes none.
    WVHMap* GetMap() override;
    // The map when it exists; never makes one.
    WVHMap* FindMap() const { return m_Map.get(); }
    WVHMapUI* GetMapUI() const { return m_MapUI.get(); }
    int32_t GetEnterCount() const { return m_EnterCount; }
    bool NeedsInit() const { return m_NeedsInit; }

    // ---- Input: the primary pointer and the keys go to the map when it exists ------------------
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
    // The UI state's keys (the popups' back key, the screenshot tool) first, then the map's.
    void OnKeyDown(const input::KeyState& key) override;
    void OnKeyHeld(const input::KeyState& key) override;

private:
    // The map (made when missing, its zoom reset), the panel file and the panel object.
    void SetUp();

    std::unique_ptr<WVHMap> m_Map;
    std::unique_ptr<WVHMapUI> m_MapUI;
    bool m_NeedsInit = true;
    int32_t m_EnterCount = 0;
};

}  // namespace wvh
