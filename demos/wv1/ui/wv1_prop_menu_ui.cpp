/*
 * Guards the close button of the prop menu. OnCloseClicked asks MayClose, which rules out the
 * cases without a check through NeedsCasualCheck and only then has AreCasualPropsPlaced compare
 * the stage's menu entries with the props in the level. The answer is not kept, so each click
 * judges the level as it stands.
 */
#include "demos/wv1/ui/wv1_prop_menu_ui.h"

#include <vector>

#include "engine/core/names/name_hash.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wv1 {

namespace {

constexpr const char* kList = "menu_scrolllist";

}  // namespace

bool IsCasualProp(const wvh::WVHPropInfo& prop) {
    const wvh::WVHCustomerGroupInfo* customer = wvh::FindCustomerGroupLikingItem(prop.grantItem);
    return customer && customer->name == names::HashedName(kCasualCustomers);
}

void PromptChooseCasual() {
    gameflow::UIPopupManager::Instance().StartPrompt(u"", kChooseCasualMessage, kChooseCasualButton, nullptr, nullptr);
}

WV1PropMenuUI::WV1PropMenuUI(wvh::WVHLevel* level) : WVHPropMenuUI(level) {}

void WV1PropMenuUI::OnCloseClicked(int32_t, ui::UIWidget*) {
    if (MayClose()) {
        Hide();
        return;
    }
    PromptChooseCasual();
}

// The order matters: AreCasualPropsPlaced uses m_Level unchecked, and NeedsCasualCheck answers
// true only when there is a level.
bool WV1PropMenuUI::MayClose() const { return !NeedsCasualCheck() || AreCasualPropsPlaced(); }

bool WV1PropMenuUI::NeedsCasualCheck() const {
    const wvh::WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    if (!stage || stage->index != kTutorialStageIndex) return false;
    if (m_Level->HasFlag(names::HashedName(kPropTutorialFlag))) return false;
    return m_Popup && m_Popup->GetWidget(kList);
}

// Each casual prop of the tutorial stage's slots must stand somewhere in the shop.
bool WV1PropMenuUI::AreCasualPropsPlaced() const {
    std::vector<const wvh::WVHPropMenuInfo*> entries;
    wvh::WVHPropMenuData::Instance().CollectForLevel(kTutorialStageIndex, entries);
    std::vector<wvh::WVHProp*> placed;
    for (const wvh::WVHPropMenuInfo* entry : entries) {
        const wvh::WVHPropData::SlotPair pair = wvh::WVHPropData::Instance().GetSlot(entry->slot);
        // Both props of a slot are tested: if both are casual, both must be found.
        for (const wvh::WVHPropInfo* prop : {pair.first, pair.second}) {
            if (!prop || !IsCasualProp(*prop)) continue;
            // Emptied for each prop, so that one found earlier cannot count for this one.
            placed.clear();
            m_Level->FindPropsByName(prop->name, placed, false);
            if (placed.empty()) return false;
        }
    }
    return true;
}

}  // namespace wv1
