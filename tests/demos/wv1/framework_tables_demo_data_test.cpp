// The demo's framework tables ("infos/"): the loading screen's preload reads all of them
// from the game's data folder without a problem line, and they make one small stage.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/cutscene_tables.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"

namespace {

using namespace wvh;

// The preload from the game's data folder, checked; run in a fresh process.
void PreloadReadsEveryTableWithoutAProblem() {
    char previous[4096] = {};
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);
    testsupport::LogCapture log;
    PreloadFrameworkTables();
    PreloadCutsceneTables();
    WVHUpgradeEffectData::Instance();
    WVHOurStoriesData::Instance();
    // The figures' pack the build makes from the generated sources.
    const bool packLoaded = bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", false);
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_TRUE(packLoaded);
    std::vector<std::string> packed;
    bones::VAnimCache::Instance().GetAnimationNames(packed);
    bones::VAnimCache::Instance().Clear();

    std::string problems;
    for (const auto& entry : log.Entries()) {
        if (entry.level <= util::MSG_WARNING) problems += entry.text + "\n";
    }
    EXPECT_EQ(problems, "");

    // Every prop's states and every actor's rig are entries of their tables; every actor's
    // figure has its idle animation in each facing it is drawn in (left is right mirrored).
    const WVHPropData& props = WVHPropData::Instance();
    EXPECT_EQ(props.GetCount(), 17);
    props.ForEach([](const WVHPropInfo& prop) {
        for (const names::KeyedName& state : prop.states) {
            EXPECT_NE(WVHPropStateData::Instance().FindByHash(state.name.hash), nullptr) << state.name.name;
        }
    });
    // The drawn props have a figure for each of their states.
    for (const char* name : {"Counter", "Shelf", "Cashier", "Table", "Seat", "SeatMirrored", "TakeoutTable", "TeaShelf",
                             "TeaCrate", "Kiln", "PaymentDesk", "CounterDeluxe", "CakeStand", "SconeBasket",
                             "wvh_gift_box", "cat_foodbowl_01", "cat_foodbowl_03"}) {
        const WVHPropInfo* prop = props.FindByName(name);
        ASSERT_NE(prop, nullptr) << name;
        for (const names::KeyedName& state : prop->states) {
            const WVHPropStateInfo* record = WVHPropStateData::Instance().FindByHash(state.name.hash);
            ASSERT_NE(record, nullptr) << state.name.name;
            const std::string figure = prop->baseAnim + "_" + record->propAnim;
            EXPECT_NE(std::find(packed.begin(), packed.end(), figure), packed.end()) << figure;
        }
    }
    WVHActorData::Instance().ForEach([&packed](const WVHActorInfo& actor) {
        const WVHBoneRigInfo* rig = WVHBoneRigData::Instance().FindByHash(actor.boneRig.hash);
        ASSERT_NE(rig, nullptr) << actor.name.name;
        for (const char* facing : {"frontface", "rightface", "backface"}) {
            for (const char* motion : {"idle1", "walk", "work"}) {
                const std::string name = rig->baseAnim + "_" + facing + "_" + motion;
                EXPECT_NE(std::find(packed.begin(), packed.end(), name), packed.end())
                    << actor.name.name << ": " << name;
            }
        }
    });

    // One stage in one map region, served by a customer group whose logic exists.
    const WVHStagesInfo* stage = WVHStagesData::Instance().GetHighestStage();
    ASSERT_NE(stage, nullptr);
    const WVHMapRegionInfo* region = WVHMapRegionData::Instance().GetByIndex(0);
    ASSERT_NE(region, nullptr);
    EXPECT_LE(region->firstLevelID, stage->index);
    EXPECT_GE(region->lastLevelID, stage->index);
    for (const names::IndexedName& group : stage->customers) {
        const WVHCustomerGroupInfo* customers = WVHCustomerGroupData::Instance().FindByHash(group.name.hash);
        ASSERT_NE(customers, nullptr) << group.name.name;
        for (const names::IndexedName& logic : customers->logic) {
            EXPECT_NE(WVHCustomerLogicData::Instance().FindByHash(logic.name.hash), nullptr) << logic.name.name;
        }
    }
    ASSERT_NE(WVHHelpData::Instance().FindByName("Serving_001"), nullptr);
    EXPECT_NE(WVHHelpData::Instance().FindByName("Serving_001")->next, nullptr);
}

// The tables live until the process ends, and many suites of this executable make them from
// folders of their own: the preload is watched in a process started afresh, where no table
// exists yet.
TEST(FrameworkTablesDemoData, ThePreloadReadsEveryTableWithoutAProblem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PreloadReadsEveryTableWithoutAProblem();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
