#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"

namespace wvh {

// Interface in place; the choices are filled in with the prop menu.
void WVHController::LoadPropMenuChoices() { m_PendingMenuEntries.clear(); }

void WVHController::ChoosePropMenuOption(int32_t /*slot*/, bool /*first*/) {}

void WVHController::ApplyPropMenuChoice(int32_t /*slot*/, const std::string& /*propName*/) {}

WVHProp* WVHController::GetPendingMenuProp() const { return nullptr; }

void WVHController::CollectPropMenuEntriesForRegion(int32_t /*stageIndex*/,
                                                    std::vector<const WVHPropMenuInfo*>& /*out*/) const {}

}  // namespace wvh
