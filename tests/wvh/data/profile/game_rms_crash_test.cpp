// The framework store killed at any moment of a save: the profiles, their framework fields
// and their key values are those of the save before or of the save under way, complete.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/core/save_crash_harness.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"

namespace {

constexpr int kRuns = 200;

int32_t Money(int generation, int profile) { return generation * 10 + profile; }

// Generation g: 1 + g % 5 profiles; each one's money, picture and key value tell g.
void Apply(save::GameRMS& store, int generation) {
    wvh::WVHSaveData& list = wvh::WVHSaveData::Instance();
    while (store.GetProfileCount() > 0) store.DeleteProfile(0);
    for (int p = 0; p < 1 + generation % 5; ++p) {
        store.AddProfile("Player" + std::to_string(p), "", "");
        wvh::WVHProfile* profile = list.GetCurrentProfile();
        profile->m_Money = Money(generation, p);
        profile->m_ProfileImage = std::to_string(generation);
        wvh::SetProfileKeyValue("generation", generation);
    }
}

int LoadedGeneration(save::GameRMS& store) {
    wvh::WVHSaveData& list = wvh::WVHSaveData::Instance();
    const wvh::WVHProfile* first = list.GetProfile(0);
    if (!first) return -1;
    const int generation = std::atoi(first->m_ProfileImage.c_str());
    if (store.GetProfileCount() != 1 + generation % 5 || list.GetCount() != store.GetProfileCount()) return -1;
    for (int p = 0; p < store.GetProfileCount(); ++p) {
        store.SetProfile(p);
        const wvh::WVHProfile* profile = list.GetCurrentProfile();
        if (profile != list.GetProfile(p) || store.GetProfileName(p) != "Player" + std::to_string(p)) return -1;
        if (profile->m_Name != store.GetProfileName(p) || profile->m_Money != Money(generation, p)) return -1;
        if (profile->m_ProfileImage != std::to_string(generation)) return -1;
        if (wvh::GetProfileKeyValue("generation") != generation) return -1;
    }
    return generation;
}

TEST(WVHSaveCrashSafety, KilledSavesLeaveTheOldOrTheNewProfilesComplete) {
    savetest::CrashSubject subject;
    subject.make = [](save::SaveHost& host, int) -> std::unique_ptr<save::GameRMS> {
        return std::make_unique<wvh::WVHGameRMS>(host);
    };
    subject.apply = &Apply;
    subject.loadedGeneration = &LoadedGeneration;
    RecordProperty("kills_after_the_new_file_was_in_place", savetest::RunKilledSaves(subject, kRuns));
    wvh::WVHSaveData::Instance().Clear();
}

}  // namespace
