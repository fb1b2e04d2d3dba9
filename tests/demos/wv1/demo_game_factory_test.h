#pragma once
// demotest::DemoGameFactoryTest: tests run in the demo's data folder with its tables read and
// the game's own factory installed (the HUD, its popups and the level modes' panels come from
// the demo's files); the factory and the UI layer's makers are taken off again afterwards, so
// later suites make levels of their own without them.

#include "demos/wv1/wv1_config.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/support/demo_data_folder.h"
#include "tests/support/wvh/ui_makers.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/wvh_config.h"

namespace demotest {

class DemoGameFactoryTest : public DemoDataFolderTest {
protected:
    void SetUp() override {
        DemoDataFolderTest::SetUp();
        if (HasFatalFailure()) return;
        wvh::ReloadFrameworkTables();
        WV1Config::Install();
        // Suites that ran before may have asked for a panel where there was none.
        ui::UIManager::GetInstance().ForgetInvalidPanels();
    }
    void TearDown() override {
        uitest::DisconnectUiMakers();
        wvh::WVHConfig::SetInstance(nullptr);
        DemoDataFolderTest::TearDown();
    }
};

}  // namespace demotest
