#include "wvh/data/framework_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/script/state_holder.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/data/table_fixture.h"
#include "wvh/data/cutscene_tables.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"

namespace {

using namespace wvh;

class FrameworkTablesTest : public wvhtest::TableFolderTest {
protected:
    // One entry named after the round in every one of the 25 files (Props need a state,
    // Help a page name).
    void WriteAllTables(const std::string& round) const {
        const std::string entry = "{ { Name = '" + round + "' } }\n";
        WriteTable<WVHPropData>("Props = { { Name = '" + round + "', States = 'Idle' } }\n");
        WriteTable<WVHHelpData>("Help = { { Name = '" + round + "_001' } }\n");
        WriteTable<WVHPropStateData>("PropStates = " + entry);
        WriteTable<WVHActorData>("Actors = " + entry);
        WriteTable<WVHBoneRigData>("BoneRigs = " + entry);
        WriteTable<WVHDecoData>("Decos = " + entry);
        WriteTable<WVHTileData>("Tiles = " + entry);
        WriteTable<WVHRenderGroupData>("RenderGroups = " + entry);
        WriteTable<WVHLogicScriptData>("LogicScript = " + entry);
        WriteTable<WVHItemData>("Items = " + entry);
        WriteTable<WVHServicePropOrderData>("ServicePropOrders = " + entry);
        WriteTable<WVHCustomerGroupData>("Customers = " + entry);
        WriteTable<WVHCustomerLogicData>("CustomerLogic = " + entry);
        WriteTable<WVHUpgradeData>("Upgrades = " + entry);
        WriteTable<WVHUpgradeEffectData>("UpgradeEffects = " + entry);
        WriteTable<WVHPropMenuData>("PropMenu = " + entry);
        WriteTable<WVHStagesData>("Stages = " + entry);
        WriteTable<WVHEventData>("Events = " + entry);
        WriteTable<WVHEventActionData>("EventActions = " + entry);
        WriteTable<WVHMapRegionData>("MapRegions = " + entry);
        WriteTable<WVHWhoswhoData>("Whoswho = " + entry);
        WriteTable<WVHOurStoriesData>("OurStories = " + entry);
        WriteTable<WVHAchievementData>("AchievementDisplay = " + entry);
        WriteTable<WVHDialogStyleData>("DialogStyles = " + entry);
        WriteTable<WVHTutorialPopupData>("TutorialTips = " + entry);
        WriteTable<WVHCutsceneTriggerData>("CutsceneTriggers = " + entry);
        WriteTable<WVHCutsceneData>("Cutscenes = " + entry);
    }

    // How many of the 22 reloaded framework tables and the two cutscene tables hold the
    // round's entry.
    static int ReloadedTablesHolding(const std::string& name) {
        const bool found[] = {
            WVHBoneRigData::Instance().FindByName(name) != nullptr,
            WVHDecoData::Instance().FindByName(name) != nullptr,
            WVHItemData::Instance().FindByName(name) != nullptr,
            WVHPropStateData::Instance().FindByName(name) != nullptr,
            WVHTileData::Instance().FindByName(name) != nullptr,
            WVHActorData::Instance().FindByName(name) != nullptr,
            WVHPropData::Instance().FindByName(name) != nullptr,
            WVHStagesData::Instance().FindByName(name) != nullptr,
            WVHCustomerLogicData::Instance().FindByName(name) != nullptr,
            WVHCustomerGroupData::Instance().FindByName(name) != nullptr,
            WVHMapRegionData::Instance().FindByName(name) != nullptr,
            WVHLogicScriptData::Instance().FindByName(name) != nullptr,
            WVHUpgradeData::Instance().FindByName(name) != nullptr,
            WVHPropMenuData::Instance().FindByName(name) != nullptr,
            WVHTutorialPopupData::Instance().FindByName(name) != nullptr,
            WVHDialogStyleData::Instance().FindByName(name) != nullptr,
            WVHEventData::Instance().FindByName(name) != nullptr,
            WVHEventActionData::Instance().FindByName(name) != nullptr,
            WVHAchievementData::Instance().FindByName(name) != nullptr,
            WVHHelpData::Instance().FindByName(name + "_001") != nullptr,
            WVHServicePropOrderData::Instance().FindByName(name) != nullptr,
            WVHWhoswhoData::Instance().FindByName(name) != nullptr,
            WVHCutsceneTriggerData::Instance().FindByName(name) != nullptr,
            WVHCutsceneData::Instance().FindByName(name) != nullptr,
        };
        int count = 0;
        for (const bool f : found) count += f ? 1 : 0;
        return count;
    }

    // The preload and the reload, watched; run in a fresh process.
    void PreloadThenReload();
};

// The process-wide tables: the preload reads 23 of them once, with a report per entry and
// per table, and the loading screen's next step the two cutscene tables; the reload reads 22
// and the cutscene tables again and then asks the level to restart.
void FrameworkTablesTest::PreloadThenReload() {
    WriteAllTables("first");
    testsupport::LogCapture log;
    {
        wvhtest::ProgressCounter progress(true);
        PreloadFrameworkTables();
        EXPECT_EQ(progress.count, 23 * 2);
        PreloadFrameworkTables();  // already loaded: nothing is read again
        EXPECT_EQ(progress.count, 23 * 2);
        PreloadCutsceneTables();
        EXPECT_EQ(progress.count, 25 * 2);
    }
    EXPECT_EQ(ReloadedTablesHolding("first"), 24);
    EXPECT_NE(WVHRenderGroupData::Instance().FindByName("first"), nullptr);
    EXPECT_EQ(&WVHPropData::Instance(), &WVHPropData::Instance());
    EXPECT_EQ(WVHPropData::Instance().GetState(), nullptr);
    EXPECT_TRUE(script::StateHolder::IsRegistered(&WVHPropData::Instance()));

    WriteAllTables("second");
    int restarts = 0;
    SetLevelRestartRequest([&restarts] { ++restarts; });
    {
        wvhtest::ProgressCounter progress(true);
        ReloadFrameworkTables();
        EXPECT_EQ(progress.count, 24 * 2);
    }
    SetLevelRestartRequest({});
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(ReloadedTablesHolding("second"), 24);
    EXPECT_EQ(ReloadedTablesHolding("first"), 0);
    // RenderGroups is not reloaded; the tables outside the preload load on first use.
    EXPECT_NE(WVHRenderGroupData::Instance().FindByName("first"), nullptr);
    EXPECT_NE(WVHUpgradeEffectData::Instance().FindByName("second"), nullptr);
    EXPECT_NE(WVHOurStoriesData::Instance().FindByName("second"), nullptr);

    // Without a level nothing is asked.
    ReloadFrameworkTables();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(wvhtest::Problems(log), "");
}

// The tables live until the process ends, and other suites of this executable make some of
// them (the profile's four, for a start): the preload is watched in a process of its own,
// started afresh, where no table exists yet.
TEST_F(FrameworkTablesTest, PreloadReadsTheTablesOnceAndTheReloadRestartsTheLevel) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PreloadThenReload();
            std::exit(HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
