#pragma once
// demotest::DemoGameFactoryTest: tests run in the demo's data folder with its tables read and
// the game's own factory installed (the HUD, its popups and the level modes' panels come from
// the demo's files); the factory and the UI layer's makers are taken off again afterwards, so
// later suites make levels of their own without them.

#include "demos/wv1/wv1_config.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/support/demo_data_folder.h"
#include "tests/support/wvh/ui_makers.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_factory.h"

namespace demotest {

class DemoGameFactoryTest : public DemoDataFolderTest {
protected:
    void SetUp() override {
        DemoDataFolderTest::SetUp();
        if (HasFatalFailure()) return;
        wvh::ReloadFrameworkTables();
        wv1::WV1Config::Install();
        // The game's prop logics join the framework's when the first prop asks for one.
        wvh::WVHPropLogicFactory::Reset();
        // Suites that ran before may have asked for a panel where there was none.
        ui::UIManager::GetInstance().ForgetInvalidPanels();
        // Popups an earlier suite left may stand on panels it has removed: the level's HUD
        // shows its level-event popup as soon as play begins.
        gameflow::UIPopupManager::Instance().Clear();
    }
    void TearDown() override {
        // The panels the game's states loaded (and hid as they left) go with them: a later
        // suite asking for the same panel file would be handed the hidden one.
        gameflow::UIPopupManager::Instance().Clear();
        ui::UIManager::GetInstance().RemoveAllPanels();
        uitest::DisconnectUiMakers();
        wvh::WVHConfig::SetInstance(nullptr);
        wvh::WVHPropLogicFactory::Reset();
        DemoDataFolderTest::TearDown();
    }
};

}  // namespace demotest
