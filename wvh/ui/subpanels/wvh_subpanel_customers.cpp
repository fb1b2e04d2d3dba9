/*
 * Fills the page's numbered slots from the current stage's customer list. Init does all the work
 * and starts each slot hidden, so repeated calls leave no kinds from an earlier stage; m_Level has
 * to be set before it.
 */
#include "wvh/ui/subpanels/wvh_subpanel_customers.h"

#include <string>

#include "engine/ui/widget/widget.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"

namespace wvh {

WVHSubpanelCustomers::WVHSubpanelCustomers(ui::UIWidget* holder) : WVHSubpanel(holder) {}

void WVHSubpanelCustomers::Init() {
    if (!m_Root || !m_Level) return;
    const WVHStagesInfo* stage = m_Level->GetStage();
    WVHController* controller = WVHController::Of(m_Level);

    for (int32_t i = 1; i <= kMaxSlots; ++i) {
        ui::UIWidget* slot = m_Root->FindChildF("c_info_bg_%i", i);
        if (!slot) break;
        slot->SetVisible(false);
        // Continues instead of stopping, so the surplus slots get hidden too.
        if (!stage || static_cast<int32_t>(stage->customers.size()) < i) continue;

        // Slots count from 1 and the list from 0: slot 3 shows customers[2]. An unknown kind
        // leaves its slot hidden, and later kinds do not move up.
        const WVHCustomerGroupInfo* customer =
            WVHCustomerGroupData::Instance().FindByHash(stage->customers[i - 1].name.hash);
        if (!customer) continue;

        slot->SetVisible(true);
        if (ui::UIWidget* icon = m_Root->FindChildF("c_img_%i", i)) icon->SetStateImage(0, customer->icon);
        if (ui::UIWidget* name = m_Root->FindChildF("c_name_%i", i)) name->SetText(customer->name.name);
        if (ui::UIWidget* desc = m_Root->FindChildF("c_desc_%i", i))
            desc->SetText(controller ? controller->GetCustomerDescription(customer) : std::u16string());
    }
}

}  // namespace wvh
