// The cutscene library's seams as the program connects them: the memory report counts the
// cached entries and unloading the game deletes them.

#include <gtest/gtest.h>

#include "engine/core/res/memory_sources.h"
#include "engine/cutscene/cutscene_seams.h"
#include "engine/cutscene/entries/entry_cache.h"
#include "engine/gameflow/app/app_services.h"
#include "tests/engine/cutscene/probe_entry.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using cutscene::VFXEntryCache;
using cutscenetest::ProbeEntry;

TEST(CutsceneSeams, TheMemoryReportCountsEntriesAndUnloadingDeletesThem) {
    ProbeEntry::Register();
    testsupport::TempDir dir;
    dir.Write("cutscenes/seam.lua", "Probe = { Value = 1 }");
    scripttest::WorkingFolder cwd(dir.Path());
    cutscene::ConnectSeams();
    cutscene::ConnectSeams();

    VFXEntryCache::GetEntry("probe", "seam");
    VFXEntryCache::ReleaseEntry(VFXEntryCache::GetEntry("probe", "seam"));
    VFXEntryCache::GetEntry("probe", "seam");  // reuses the released one
    VFXEntryCache::GetEntry("probe", "seam");
    uint32_t released = 99, inUse = 99;
    res::CountCutsceneEntries(released, inUse);
    EXPECT_EQ(released, 0u);
    EXPECT_EQ(inUse, 3u);

    ProbeEntry::Calls() = {};
    gameflow::AppServices::Get().ClearContentCaches();
    EXPECT_EQ(ProbeEntry::Calls().releasedResources, 3);  // once each: the clearer was added once
    res::CountCutsceneEntries(released, inUse);
    EXPECT_EQ(released + inUse, 0u);

    res::SetCutsceneEntryCounter(nullptr);
}

}  // namespace
