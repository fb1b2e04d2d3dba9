// The framework's tables as the demo game ships them: every file runs within the data budget
// and every table loads its records without a word about bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/script/scripthelper.h"
#include "tests/support/demo_data_folder.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/data/table_fixture.h"
#include "wvh/data/cutscene_tables.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"

namespace {

using namespace wvh;

class DemoTablesTest : public demotest::DemoDataFolderTest {
protected:
    // Loads a table of its own (not the process-wide one) and notes its record count.
    template <typename Table>
    void Load() {
        Table table;
        table.Load();
        m_counts.emplace_back(Table::kFileName, table.GetCount());
    }

    std::vector<std::pair<std::string, int32_t>> m_counts;
};

TEST_F(DemoTablesTest, EveryDataFileRunsWithinTheBudget) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("infos"))
        if (entry.path().extension() == ".lua") files.push_back("infos/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 27u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        script::StatePtr state(script::ScriptHelper::CreateState(false));
        EXPECT_TRUE(script::ScriptHelper::DoFile(state.get(), file));
    }
}

TEST_F(DemoTablesTest, EveryFrameworkTableLoadsWithoutBadData) {
    testsupport::LogCapture log;
    Load<WVHCutsceneTriggerData>();
    Load<WVHCutsceneData>();
    Load<WVHPropData>();
    Load<WVHPropStateData>();
    Load<WVHActorData>();
    Load<WVHBoneRigData>();
    Load<WVHDecoData>();
    Load<WVHTileData>();
    Load<WVHRenderGroupData>();
    Load<WVHLogicScriptData>();
    Load<WVHHelpData>();
    Load<WVHWhoswhoData>();
    Load<WVHOurStoriesData>();
    Load<WVHAchievementData>();
    Load<WVHDialogStyleData>();
    Load<WVHTutorialPopupData>();
    Load<WVHStagesData>();
    Load<WVHEventData>();
    Load<WVHEventActionData>();
    Load<WVHMapRegionData>();
    Load<WVHItemData>();
    Load<WVHServicePropOrderData>();
    Load<WVHCustomerGroupData>();
    Load<WVHCustomerLogicData>();
    Load<WVHUpgradeData>();
    Load<WVHUpgradeEffectData>();
    Load<WVHPropMenuData>();
    EXPECT_EQ(wvhtest::Problems(log), "");
    for (const auto& [file, count] : m_counts) {
        // The demo has no render groups yet: its table is empty on purpose.
        if (file != WVHRenderGroupData::kFileName) {
            EXPECT_GT(count, 0) << file;
        }
    }
}

}  // namespace
