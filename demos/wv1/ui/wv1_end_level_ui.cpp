/*
 * Adds one row to the framework's popup, filled from the level's state at each Show. The base runs
 * first, then FindStageCat supplies the logic whose two counters are summed, or null to hide the
 * row.
 */
#include "demos/wv1/ui/wv1_end_level_ui.h"

#include <string>

#include "demos/wv1/actors/wv1_cat_logic.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/ui/widget/widget.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wv1 {

WV1EndLevelUI::WV1EndLevelUI(wvh::WVHLevel* level) : WVHEndLevelUI(level) {}

void WV1EndLevelUI::Show() {
    WVHEndLevelUI::Show();
    if (!m_Popup || !m_Level) return;
    ui::UIWidget* row = m_Popup->GetWidget(kInfluenceRow);
    if (!row) return;
    const WV1CatLogic* cat = FindStageCat();
    // Set on both outcomes, so a row shown earlier is hidden again when no cat is found.
    row->SetVisible(cat != nullptr);
    if (!cat) return;
    // A plain decimal number: no digit grouping, no string-table look-up.
    if (ui::UIWidget* count = row->FindChild(kInfluenceCount))
        count->SetTextRaw(std::to_string(cat->GetCharmedCount() + cat->GetAnnoyedCount()));
}

WV1CatLogic* WV1EndLevelUI::FindStageCat() const {
    if (!m_Level) return nullptr;
    const wvh::WVHStagesInfo* stage = m_Level->GetStage();
    if (!stage || !stage->actors.Find(names::HashedName(kCatName))) return nullptr;
    wvh::WVHActor* actor = m_Level->FindActorInGroup(names::HashedName(kCatName));
    if (!actor) return nullptr;
    // Logic of another type under this keyword also gives null, which hides the row.
    return dynamic_cast<WV1CatLogic*>(actor->FindLogic(names::HashedName(WV1CatLogic::kKeyword)));
}

}  // namespace wv1
