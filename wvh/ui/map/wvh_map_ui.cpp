/*
 * Drives the world map's panel: it looks widgets up by name, wires their release events and keeps
 * one tab per region in step with the map and the profile. Show builds the tabs on first use, and
 * RefreshTabs later updates the same widgets without searching again. A click comes in through a
 * static handler that casts its pointer back to this object, switches the map's region and
 * refreshes the tabs. Regions count from 1 in widget names but from 0 in the tab lists and table
 * lookups.
 */
#include "wvh/ui/map/wvh_map_ui.h"

#include <charconv>
#include <cstdio>

#include "engine/core/log/logger.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/map/wvh_map.h"
#include "wvh/ui/map/wvh_map_state.h"

namespace wvh {

namespace {

constexpr const char* kTransition = "fade";
constexpr const char* kTabPrefix = "tab_env";
// Must equal the length of kTabPrefix: it bounds the comparison in OnTabClicked and marks where
// the tab's number starts.
constexpr size_t kTabPrefixLength = 7;

// The format must take exactly one int: "tab_env%i" with 3 looks up "tab_env3". A name over 47
// characters would be cut short. The panel must not be null.
ui::UIWidget* Child(ui::UIWidget* panel, const char* format, int32_t number) {
    char name[48];
    std::snprintf(name, sizeof(name), format, static_cast<int>(number));
    return panel->FindChild(name);
}

// The region of the map's current stage; null without a map state, map or region.
const WVHMapRegionInfo* CurrentRegion() {
    WVHMapState* state = WVHMapUI::FindMapState();
    // FindMap rather than GetMap, so that asking for the region never creates a map.
    WVHMap* map = state ? state->FindMap() : nullptr;
    return map ? WVHMap::GetRegionForStage(map->GetCurrentNode()) : nullptr;
}

// Takes the position counted from 0, so tab_env1 asks about region 0. Without a current profile
// every region counts as locked.
bool IsRegionUnlocked(int32_t region) {
    const WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
    return profile && profile->IsRegionUnlocked(region);
}

}  // namespace

WVHMapUI::WVHMapUI() : m_Panel(ui::UIManager::GetInstance().GetPanel(kPanelName)) {}

WVHMapUI::~WVHMapUI() { Hide(); }

WVHMapState* WVHMapUI::FindMapState() {
    gameflow::GameState* state = gameflow::GameFlowManager::Instance().FindState(WVHConfig::GetMapStateName());
    // The cast gives null both when no state has that name and when the state found is of another
    // type.
    return dynamic_cast<WVHMapState*>(state);
}

// The order matters: hiding all panels also hides this one, so it is made visible afterwards. The
// achievement count is read anew on each call, while Build runs only until m_Built is set.
void WVHMapUI::Show() {
    if (!m_Panel) m_Panel = ui::UIManager::GetInstance().GetPanel(kPanelName);
    if (!m_Panel) return;
    ui::UIManager::GetInstance().HideAllPanels();
    m_Panel->SetVisible(true);
    if (!m_Built) Build();
    ShowAchievementCounter();
}

// Reads m_Panel without a test, so the caller must have found the panel first, as Show does.
void WVHMapUI::ShowAchievementCounter() {
    ui::UIWidget* background = m_Panel->FindChild("achievement_counter_bg");
    if (!background) return;
    const WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
    const size_t count = profile ? profile->m_NewAchs.size() : 0;
    if (count == 0) {
        background->SetVisible(false);
        return;
    }
    background->SetVisible(true);
    if (ui::UIWidget* counter = background->FindChild("achievement_counter")) counter->SetText(std::to_string(count));
}

void WVHMapUI::Hide() {
    if (m_Panel) m_Panel->SetVisible(false);
}

void WVHMapUI::Build() {
    if (!m_Panel) return;
    if (ui::UIWidget* trophy = m_Panel->FindChild("btn_trophy"))
        trophy->SetEventHandler(ui::kEventLmbRelease, {&WVHMapUI::OnTrophy, this});
    if (ui::UIWidget* menu = m_Panel->FindChild("btn_menu"))
        menu->SetEventHandler(ui::kEventLmbRelease, {&WVHMapUI::OnMenu, this});

    // Emptied first, so that a repeated Build does not list the tabs twice.
    m_Tabs.clear();
    m_SelectedTabs.clear();
    const WVHMapRegionInfo* current = CurrentRegion();
    const WVHMapRegionData& regions = WVHMapRegionData::Instance();
    for (int32_t i = 1; i <= regions.GetCount(); ++i) {
        ui::UIWidget* group = Child(m_Panel, "tab%i", i);
        ui::UIWidget* tab = Child(m_Panel, "tab_env%i", i);
        ui::UIWidget* selected = Child(m_Panel, "tab_env%i_selected", i);
        // Stopping before either list grows keeps both the same length and without gaps, so index
        // i in each stands for region i + 1. With tab3 missing, two tabs are kept even if tab4
        // exists.
        if (!group || !tab || !selected) break;
        const bool shown = regions.GetByIndex(i - 1) == current;
        tab->SetActive(IsRegionUnlocked(i - 1));
        tab->SetEventHandler(ui::kEventLmbRelease, {&WVHMapUI::OnTab, this});
        tab->SetVisible(!shown);
        selected->SetVisible(shown);
        m_Tabs.push_back(tab);
        m_SelectedTabs.push_back(selected);
    }
    m_Built = true;
}

// Without a current region the tabs stay as they were. Both lists are walked with one index, which
// relies on Build filling them in pairs.
void WVHMapUI::RefreshTabs() {
    const WVHMapRegionInfo* current = CurrentRegion();
    if (!current) return;
    for (size_t i = 0; i < m_Tabs.size(); ++i) {
        const int32_t region = static_cast<int32_t>(i);
        // Matches by regionID, so the IDs must run 1, 2, 3 in table order: the third tab, at index
        // 2, is the shown one when the current regionID is 3.
        const bool shown = current->regionID == region + 1;
        m_Tabs[i]->SetActive(IsRegionUnlocked(region));
        m_Tabs[i]->SetVisible(!shown);
        m_SelectedTabs[i]->SetVisible(shown);
    }
}

void WVHMapUI::OnTabClicked(ui::UIWidget* widget) {
    if (!widget) return;
    const std::string& name = widget->GetName();
    // A bare "tab_env" passes this test, but its empty number makes from_chars fail below.
    if (name.size() <= 6 || name.compare(0, kTabPrefixLength, kTabPrefix) != 0) return;
    int32_t number = 0;
    const char* first = name.data() + kTabPrefixLength;
    const char* last = name.data() + name.size();
    // Parsing stops at the first non-digit, so "tab_env12" gives 12. A missing number or one too
    // large for int32_t sets the error, and the click is ignored.
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end == first) return;
    // Tab 12 is the table's entry 11, as in Build.
    const WVHMapRegionInfo* region = WVHMapRegionData::Instance().GetByIndex(number - 1);
    WVHMapState* state = FindMapState();
    if (!region || !state) return;
    if (WVHMap* map = state->GetMap()) map->SetMap(region->NameText());
    // Comes after SetMap so that the tabs are chosen from the map's state after the switch.
    RefreshTabs();
}

bool WVHMapUI::OnTrophy(void*, int32_t, ui::UIWidget*) {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    // The trophy room is optional, so its state is looked up before a transition to it starts;
    // without it the click is logged and still counts as handled.
    if (!flow.FindState(kTrophyStateName)) {
        LOG_WARNING << "No trophy room to show: no state \"" << kTrophyStateName << "\"";
        return true;
    }
    flow.StartTransition(kTransition, kTrophyStateName, "");
    return true;
}

bool WVHMapUI::OnMenu(void* self, int32_t, ui::UIWidget*) {
    // The pointer is the one Build registered with the handler. The panel disappears at once,
    // before the fade is started.
    static_cast<WVHMapUI*>(self)->Hide();
    gameflow::GameFlowManager::Instance().StartTransition(kTransition, WVHConfig::Instance().GetMenuStateName(), "");
    return true;
}

bool WVHMapUI::OnTab(void* self, int32_t, ui::UIWidget* widget) {
    static_cast<WVHMapUI*>(self)->OnTabClicked(widget);
    return true;
}

}  // namespace wvh
