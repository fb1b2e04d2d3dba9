// The game's loading panel and asset list, run by a loading state from its data folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/gameflow/loading/asset_list.h"
#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/gameflow/loading_test_support.h"

namespace {

using gameflow::LoadingState;
using loadingtest::LoadingStates;
using loadingtest::TestLoadingState;

#ifdef WV_DEMO_DATA_DIR
// The demo's own panel and asset list, from its data folder.
TEST_F(LoadingStates, LoadsTheDemoAssetList) {
    // Asset names are relative to the data folder, so both the file checks below and the loading
    // state depend on this working directory.
    ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);
    std::vector<gameflow::AssetEntry> entries;
    ASSERT_TRUE(gameflow::AssetList::Load(entries, LoadingState::kAssetListFile, {}));
    ASSERT_FALSE(entries.empty());
    // A missing file is reported by name and the loop goes on, so one run lists all the broken
    // entries.
    for (const auto& entry : entries) {
        if (entry.kind == gameflow::kAssetBipeds) continue;  // the pack entry names no file
        EXPECT_TRUE(std::filesystem::exists(entry.name)) << entry.name;
    }
    // Exactly one pack entry is allowed, so the check above skips a single entry and no more.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const gameflow::AssetEntry& e) { return e.kind == gameflow::kAssetBipeds; }),
              1);

    {
        TestLoadingState state;
        ASSERT_TRUE(state.OnEnter());
        EXPECT_NE(state.GetProgressBar(), nullptr);
        EXPECT_NE(state.GetWheel(), nullptr);
        RunUntilDone(state);
        EXPECT_EQ(state.GetStage(), LoadingState::kStageDone);
        // The index ends one past the last entry: with five entries it finishes at 5, which shows
        // that none was left unprocessed.
        EXPECT_EQ(state.GetAssetIndex(), static_cast<int32_t>(entries.size()));
        for (const auto& entry : entries) {
            if (entry.kind != gameflow::kAssetSpriteSet) continue;
            // A positive set count alone would not tell which file failed to register, so each
            // sprite entry is looked up by its own name.
            const auto& files = ui::SpriteSet::GetInstance().GetFiles();
            EXPECT_NE(std::find(files.begin(), files.end(), entry.name), files.end()) << entry.name;
        }
        EXPECT_GT(ui::SpriteSet::GetInstance().GetCount(), 0u);
        EXPECT_FLOAT_EQ(state.GetProgressBar()->GetProgress(), 1.0f);
        state.OnExit();
    }
    // The working directory belongs to the whole process, so without this the demo's folder would
    // stay current after the test.
    ASSERT_EQ(chdir(Folder().Path().c_str()), 0);
}
#endif

}  // namespace
