/*
 * Runs the loading of the framework's data tables as a group, once before play and again on a
 * developer reload. Both paths walk an array of plain function pointers made from the Touch and
 * Reload templates, so the array order is the load order. The reload ends by calling a restart
 * request that the level installs beforehand.
 */
#include "wvh/data/framework_tables.h"

#include <utility>

#include "wvh/data/cutscene_tables.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"

namespace wvh {

namespace {

using TableStep = void (*)();

// Instance loads the table on its first call, so discarding the result is enough.
template <typename Table>
void Touch() {
    Table::Instance();
}

// A table not yet created is loaded by Instance and then read a second time by Load.
template <typename Table>
void Reload() {
    Table::Instance().Load();
}

// One function object shared by the setter and the reload, created on first use and empty until a
// level installs its request.
std::function<void()>& RestartRequest() {
    static std::function<void()> request;
    return request;
}

}  // namespace

void PreloadFrameworkTables() {
    static constexpr TableStep kPreload[] = {
        Touch<WVHBoneRigData>,      Touch<WVHDecoData>,           Touch<WVHItemData>,
        Touch<WVHPropStateData>,    Touch<WVHTileData>,           Touch<WVHActorData>,
        Touch<WVHPropData>,         Touch<WVHStagesData>,         Touch<WVHCustomerLogicData>,
        Touch<WVHCustomerGroupData>, Touch<WVHMapRegionData>,     Touch<WVHLogicScriptData>,
        Touch<WVHUpgradeData>,      Touch<WVHPropMenuData>,       Touch<WVHTutorialPopupData>,
        Touch<WVHDialogStyleData>,  Touch<WVHEventData>,          Touch<WVHEventActionData>,
        Touch<WVHAchievementData>,  Touch<WVHHelpData>,           Touch<WVHRenderGroupData>,
        Touch<WVHServicePropOrderData>, Touch<WVHWhoswhoData>,
    };
    for (const TableStep step : kPreload) step();
}

void SetLevelRestartRequest(std::function<void()> request) { RestartRequest() = std::move(request); }

void ReloadFrameworkTables() {
    static constexpr TableStep kReload[] = {
        Reload<WVHBoneRigData>,      Reload<WVHDecoData>,           Reload<WVHItemData>,
        Reload<WVHPropStateData>,    Reload<WVHTileData>,           Reload<WVHActorData>,
        Reload<WVHPropData>,         Reload<WVHStagesData>,         Reload<WVHCustomerLogicData>,
        Reload<WVHCustomerGroupData>, Reload<WVHMapRegionData>,     Reload<WVHLogicScriptData>,
        Reload<WVHUpgradeData>,      Reload<WVHPropMenuData>,       Reload<WVHTutorialPopupData>,
        Reload<WVHDialogStyleData>,  Reload<WVHEventData>,          Reload<WVHEventActionData>,
        Reload<WVHAchievementData>,  Reload<WVHHelpData>,           Reload<WVHServicePropOrderData>,
        Reload<WVHWhoswhoData>,
    };
    // Each step frees the records of its table, so pointers taken from it earlier must not be used
    // from here on.
    for (const TableStep step : kReload) step();
    Reload<WVHCutsceneTriggerData>();
    Reload<WVHCutsceneData>();
    // Comes last so that the restarted level sees the new records of all reloaded tables. The test
    // is needed because calling an empty std::function throws.
    if (RestartRequest()) RestartRequest()();
}

}  // namespace wvh
