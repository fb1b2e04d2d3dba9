// A process killed at any moment of a save leaves the profiles of the save before or of
// the save under way, complete (the harness is save_crash_harness.h).
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/core/save_crash_harness.h"
#include "tests/support/core/save_test_support.h"

namespace {

using namespace savetest;

constexpr int kRuns = 200;
// Entries that change with every generation; the rest stay zero, which keeps each save
// quick to compress.
constexpr int kVaryingEntries = 64;

uint32_t EntryValue(int generation, int profile, int entry) { return uint32_t(generation * 31 + profile * 7 + entry); }

// Generation g: 1 + g % 4 profiles whose second text and first entries depend on g.
void Apply(save::GameRMS& store, int generation) {
    while (store.GetProfileCount() > 0) store.DeleteProfile(0);
    for (int p = 0; p < 1 + generation % 4; ++p) {
        store.AddProfile("Player" + std::to_string(p), std::to_string(generation), "");
        save::GameRMSProfile* record = store.GetCurrentProfile();
        for (int e = 0; e < kVaryingEntries; ++e) record->entries[e][0] = EntryValue(generation, p, e);
    }
}

// The generation whose every byte the store holds, or -1.
int LoadedGeneration(save::GameRMS& store) {
    if (store.GetProfileCount() < 1) return -1;
    store.SetProfile(0);
    int generation = std::atoi(store.GetCurrentProfile()->text2);
    if (store.GetProfileCount() != 1 + generation % 4) return -1;
    for (int p = 0; p < store.GetProfileCount(); ++p) {
        store.SetProfile(p);
        const save::GameRMSProfile* record = store.GetCurrentProfile();
        if (store.GetProfileName(p) != "Player" + std::to_string(p)) return -1;
        if (std::atoi(record->text2) != generation) return -1;
        for (int e = 0; e < int(savefmt::kEntryCount); ++e)
            if (record->entries[e][0] != (e < kVaryingEntries ? EntryValue(generation, p, e) : 0)) return -1;
    }
    return generation;
}

// The game's store compresses; the plain one spends more of each save in file operations,
// so more of the kills land between them.
struct PlainStore : ChunkedStore {
    using ChunkedStore::ChunkedStore;
    bool UsesCompression() const override { return false; }
};

TEST(SaveCrashSafety, KilledSavesLeaveTheOldOrTheNewProfilesComplete) {
    CrashSubject subject;
    subject.variants = 2;
    subject.make = [](save::SaveHost& host, int variant) -> std::unique_ptr<save::GameRMS> {
        if (variant == 1) return std::make_unique<ChunkedStore>(host);
        return std::make_unique<PlainStore>(host);
    };
    subject.apply = &Apply;
    subject.loadedGeneration = &LoadedGeneration;
    RecordProperty("kills_after_the_new_file_was_in_place", RunKilledSaves(subject, kRuns));
}

}  // namespace
