/*
 * Holds the one debug record of the program and connects it to the engine's cheat panel and the
 * stage picker. Tick drives it: the first call builds the picker and registers the cheat rows, and
 * each call then ticks the panel and keeps picker and panel from showing together. The row
 * callbacks are static, so they reach their state through GetDebugFlags or the current profile.
 * With apply false they change nothing and only return the label.
 */
#include "wvh/objects/developer/wvh_debug_flags.h"

#include <cstdio>
#include <iterator>

#include "engine/gameflow/cheat/game_cheat_ui.h"
#include "engine/gameflow/settings/settings_app_hooks.h"
#include "engine/ui/manager/ui_manager.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/objects/developer/wvh_game_cheat_ui.h"
#include "wvh/objects/developer/wvh_stages_select.h"

namespace wvh {

namespace {

bool CheatsAllowed() {
    gameflow::SettingsAppHooks& app = gameflow::SettingsAppHooks::Get();
    return app.HasApplication() && app.CheatsAllowed();
}

bool PickerShown(const DebugFlags& flags) { return flags.m_StagesSelect && flags.m_StagesSelect->IsVisible(); }

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// WVHStagesSelect, and unique_ptr needs the complete type to delete it.
DebugFlags::DebugFlags() = default;

// The picker's panel widget belongs to the UI manager, which may be gone by now: the picker
// is let go without touching it. Release is the orderly way.
DebugFlags::~DebugFlags() { (void)m_StagesSelect.release(); }

// The record is allocated once and not deleted here, so no static destructor runs for it at exit
// and late readers still find it.
DebugFlags& GetDebugFlags() {
    static DebugFlags& flags = *new DebugFlags();
    return flags;
}

bool IsDebugSwitchOn(int index) {
    return index >= 0 && index < DebugFlags::kSwitchCount && GetDebugFlags().m_Switches[index];
}

void DebugFlags::Build() {
    if (m_Built) return;
    // Set before the cheat test, so a program without cheats asks once and not on every frame.
    // Release clears it.
    m_Built = true;
    // Only the cheat panel shows the picker: without cheats neither is made.
    if (!CheatsAllowed()) return;
    m_StagesSelect = std::make_unique<WVHStagesSelect>();
    BuildCheatPanel();
}

void DebugFlags::BuildCheatPanel() {
    gameflow::GameCheatUI::Registry& cheats = gameflow::GameCheatUI::Instance();
    // A panel the game attached already keeps its own pages; the shop's rows join them.
    if (!cheats.panel) gameflow::GameCheatUI::Attach(std::make_unique<WVHGameCheatUI>());
    // cheats is a reference to the registry, so this second test sees whether Attach has just
    // filled the panel in.
    if (!cheats.panel) return;
    // The user value is the position in kToggleRows, not the switch index. The two differ: row 4
    // is DRAW_PROP_DEBUG, whose switch is 5.
    for (uint32_t row = 0; row < std::size(kToggleRows); ++row)
        gameflow::GameCheatUI::AddEntry("dd", &ToggleDebugSwitch, row);
    gameflow::GameCheatUI::AddEntry("level", &SelectLevelCheat, 0);
    gameflow::GameCheatUI::AddEntry("cheats", &AddCashCheat, 0);
    gameflow::GameCheatUI::AddEntry("cheats", &UnlockAllLevelsCheat, 0);
    gameflow::GameCheatUI::AddEntry("cheats", &ResetTipPopupsCheat, 0);
    SetCheatPanelOpen(false);
    gameflow::GameCheatUI::Tick(0.0f);
}

void DebugFlags::Release() {
    // Must run while the UI manager still lives, since this destroys the picker. The switches and
    // m_SelectedLevel keep their values.
    m_StagesSelect.reset();
    m_Built = false;
}

void DebugFlags::Tick(float dt) {
    Build();
    gameflow::GameCheatUI::Tick(dt);
    // Tested after the panel's tick, so a panel opened during that tick hides the picker in the
    // same frame.
    if (IsCheatPanelOpen() && PickerShown(*this)) m_StagesSelect->GetPanelWidget()->SetVisible(false);
}

void DebugFlags::SetCheatPanelOpen(bool open) { gameflow::GameCheatUI::Instance().visible = open; }

bool DebugFlags::IsCheatPanelOpen() const { return gameflow::GameCheatUI::Instance().visible; }

// ---- Rows ----------------------------------------------------------------------------------

std::string DebugFlags::ToggleDebugSwitch(bool apply, uint32_t row) {
    if (row >= std::size(kToggleRows)) return "";
    const ToggleRow& toggle = kToggleRows[row];
    bool* switches = GetDebugFlags().m_Switches;
    const bool valid = toggle.index >= 0 && toggle.index < kSwitchCount;
    // Flipped before the label is made, so the returned text shows the new state: applying row 1
    // while it is off returns "Toggle DRAW_GRID : <ON>".
    if (apply && valid) switches[toggle.index] = !switches[toggle.index];
    char label[96];
    std::snprintf(label, sizeof(label), "Toggle %s : %s", toggle.name, OnOffText(valid && switches[toggle.index]));
    return label;
}

std::string DebugFlags::SelectLevelCheat(bool apply, uint32_t) {
    if (!apply) return "select level";
    DebugFlags& flags = GetDebugFlags();
    // A picker already on screen is left as it is. In either case the cheat panel closes below, as
    // the next Tick would otherwise hide the picker again.
    if (!PickerShown(flags) && flags.m_StagesSelect) {
        WVHStagesSelect& picker = *flags.m_StagesSelect;
        if (ui::UIWidget* panel = picker.GetPanelWidget()) panel->SetVisible(true);
        picker.RefreshList();
        if (ui::UIWidget* panel = picker.GetPanelWidget()) picker.GetManager().SortPanelByLayer(panel);
    }
    // The picker stays on screen alone.
    flags.SetCheatPanelOpen(false);
    return "select level";
}

std::string DebugFlags::AddCashCheat(bool apply, uint32_t) {
    WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
    if (apply && profile) profile->AddMoney(5000);
    return "add 5000 cash";
}

std::string DebugFlags::UnlockAllLevelsCheat(bool apply, uint32_t) {
    if (apply) {
        const WVHStagesData& stages = WVHStagesData::Instance();
        // The entry the table visits last, whatever its Index.
        const WVHStagesInfo* last = stages.GetCount() > 0 ? stages.GetByIndex(stages.GetCount() - 1) : nullptr;
        WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
        // Takes the stage's Index, not its position in the table. With an empty table or no
        // current profile nothing changes.
        if (last && profile) profile->m_HighestStageUnlocked = last->index;
    }
    return "unlock all levels";
}

std::string DebugFlags::ResetTipPopupsCheat(bool apply, uint32_t) {
    WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
    if (apply && profile) profile->ClearShownTips();
    return "reset tip popups";
}

}  // namespace wvh
