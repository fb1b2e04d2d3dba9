#pragma once
// wvh::WVHMapUI: the world map's panel (the panel "map" of "ui/map.ui"), made by the
// framework factory's CreateMapUI and owned by the map state. It shows the trophy button
// ("btn_trophy": to the trophy room, the state "achievements", when the game has one), the
// menu button ("btn_menu": back to the factory's menu state), the count of the profile's new
// achievements ("achievement_counter" on "achievement_counter_bg", hidden at none) and one
// tab per map region: the group "tab<i>" of region i (from 1, in table order) holds the
// button "tab_env<i>", active while the region is unlocked and hidden while the region is
// on the map, and the marker "tab_env<i>_selected", shown only then. The tabs end at the
// first region without all three widgets. A tab's click shows its region's map.
//
// The map state is found by its registered name (WVHConfig::GetMapStateName); without it
// the tabs change nothing. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/widget/widget.h"

namespace wvh {

class WVHMapState;

class WVHMapUI {
public:
    static constexpr const char* kPanelName = "map";
    // The trophy room's registered name.
    static constexpr const char* kTrophyStateName = "achievements";

    // Finds the panel "map" in the UI manager (it may be loaded later: Show looks again).
    WVHMapUI();
    // Hides the panel (the UI manager owns it).
    virtual ~WVHMapUI();
    WVHMapUI(const WVHMapUI&) = delete;
    WVHMapUI& operator=(const WVHMapUI&) = delete;

    // A hook for games; the framework's does nothing.
    virtual void OnEvent(int32_t, int32_t) {}
    // Active while the region is unlocked; each tab hidden and its marker shown while its
    // region holds the map's current stage.
    virtual void RefreshTabs();
    // The buttons' handlers and the tabs, once.
    virtual void Build();

    // Hides every panel of the UI manager and shows this one (building it the first time),
    // then the new-achievement count. Nothing without the panel.
    void Show();
    void Hide();

    // A tab's release: the region whose position the number after "tab_env" gives (from 1)
    // is shown on the map, then the tabs are refreshed. Nothing for another name.
    void OnTabClicked(ui::UIWidget* widget);

    ui::UIWidget* GetPanel() const { return m_Panel; }
    const std::vector<ui::UIWidget*>& GetTabs() const { return m_Tabs; }
    const std::vector<ui::UIWidget*>& GetSelectedTabs() const { return m_SelectedTabs; }
    bool IsBuilt() const { return m_Built; }

    // The registered map state; null when there is none.
    static WVHMapState* FindMapState();

private:
    static bool OnTrophy(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnMenu(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnTab(void* self, int32_t eventId, ui::UIWidget* widget);
    void ShowAchievementCounter();

    ui::UIWidget* m_Panel = nullptr;
    std::vector<ui::UIWidget*> m_Tabs;
    std::vector<ui::UIWidget*> m_SelectedTabs;
    bool m_Built = false;
};

}  // namespace wvh
