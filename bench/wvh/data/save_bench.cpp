// One whole save of the framework's save store holding five full profiles, as a save point
// writes it after each day, purchase or settings change: the store serialised (the engine's
// records and chunks, each profile's achievements, Lua text and key-store scope), checksummed
// and compressed, written to the temporary file in a real temporary folder and synced
// (fsync), the previous file linked as the backup, the new one renamed into place and the
// folder synced.
//
// A full profile is a player who played all 60 stages: each stage's best result with the
// groups served and lost and its difficulty, three star payments, the mouse found and two
// events completed (nine keys a stage); 30 upgrades bought, 40 tutorial tips shown, 20
// prop-menu choices, 10 achievements waiting to be presented; 50 achievement keywords and 50
// counters of its own.
//
// Figures: wall-clock time per save (the syncs wait for the disk, which CPU time would not
// show); "bytes" is the save file's size. BM_SaveImage is the part before the disk: the image
// made and compressed in memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/engine/gameflow/bench_save_store.h"
#include "engine/core/files/memory_file.h"
#include "engine/gameflow/achievements/achievement_data.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"

namespace {

constexpr int32_t kProfiles = 5;
constexpr int32_t kStages = 60;

std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wvsavebench.XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

std::string Name(const char* prefix, int32_t number) { return prefix + std::to_string(number); }

// The current profile's part: its fields, its key-store scope and its achievement stores.
void FillCurrentProfile(wvh::WVHProfile& profile, gameflow::AchievementStore& achievements, int32_t seed) {
    profile.m_ProfileImage = "ui_img/shop/profile_pic" + std::to_string(seed % 5 + 1) + ".png";
    profile.m_LastVisitedLevel = Name("STAGE_", kStages);
    profile.m_Money = 123456 + seed;
    profile.SetDifficulty(seed % 3);
    profile.m_HighestStageUnlocked = kStages;
    for (int32_t i = 0; i < 30; ++i) profile.m_Upgrades.push_back(Name("upgrade_", i));
    for (int32_t i = 0; i < 40; ++i) profile.SetTipShown(Name("tutorial_tip_", i), true);
    for (int32_t i = 0; i < 20; ++i) profile.SetMenuChoice(i, Name("menu_prop_", (i + seed) % 7));
    for (int32_t i = 0; i < 10; ++i) profile.m_NewAchs.push_back(names::HashedName(Name("achievement_", i)));
    for (int32_t stage = 1; stage <= kStages; ++stage) {
        const std::string level = Name("STAGE_", stage);
        profile.SetLevelResults(level, 1000 + stage * 37 + seed, 20 + stage % 9, stage % 4, stage % 3);
        for (const char* key : {"cash1", "cash2", "cash3", "mouse_found"}) wvh::SetProfileValue(level, key, 1);
        profile.SetComplete(level + "_opening");
        profile.SetComplete(level + "_rush");
    }
    for (int32_t i = 0; i < 50; ++i) {
        achievements.SetKeyword(Name("keyword_", i));
        achievements.SetCounter(Name("counter_", i), 1000 + i * seed);
    }
}

// Five full profiles in a store over a fresh temporary folder, made the process's store.
class FullStore {
public:
    FullStore()
        : m_folder(MakeFolder()),
          m_host(m_folder),
          m_data(WriteTable("achievements.lua", "Achievements = { }\n")),
          m_triggers(WriteTable("achievementtriggers.lua", "AchievementTriggers = { }\n")),
          m_achievements(&m_data, &m_triggers),
          m_store(m_host) {
        m_data.Load();
        m_triggers.Load();
        wvh::SetFrameworkAchievements(&m_achievements);
        save::GameRMS::SetInstance(&m_store);
        m_store.Load();
        for (int32_t i = 0; i < kProfiles; ++i) {
            if (!m_store.AddProfile(Name("Player ", i + 1), "english", "")) continue;
            if (wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetCurrentProfile())
                FillCurrentProfile(*profile, m_achievements, i);
        }
        m_store.SetProfile(0);
    }
    ~FullStore() {
        save::GameRMS::SetInstance(nullptr);
        wvh::SetFrameworkAchievements(nullptr);
        wvh::WVHSaveData::Instance().Clear();
        std::filesystem::remove_all(m_folder);
    }
    FullStore(const FullStore&) = delete;
    FullStore& operator=(const FullStore&) = delete;

    bool IsFull() const { return !m_folder.empty() && m_store.GetProfileCount() == kProfiles; }
    wvh::WVHGameRMS& Store() { return m_store; }

private:
    std::string WriteTable(const std::string& name, const std::string& text) const {
        const std::string path = m_folder + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    std::string m_folder;
    benchsupport::BenchSaveHost m_host;
    gameflow::AchievementData m_data;
    gameflow::AchievementTriggerData m_triggers;
    gameflow::AchievementStore m_achievements;
    wvh::WVHGameRMS m_store;
};

void BM_SaveFiveFullProfiles(benchmark::State& state) {
    FullStore full;
    if (!full.IsFull()) {
        state.SkipWithError("the five profiles were not made");
        return;
    }
    for (auto _ : state) {
        if (!full.Store().Save()) state.SkipWithError("the save was not written");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(full.Store().GetPath()));
}
BENCHMARK(BM_SaveFiveFullProfiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveImage(benchmark::State& state) {
    FullStore full;
    if (!full.IsFull()) {
        state.SkipWithError("the five profiles were not made");
        return;
    }
    uint32_t bytes = 0;
    for (auto _ : state) {
        util::MemoryFile image;
        image.Open();
        if (!full.Store().SaveData(image) || !full.Store().UpdateChecksum(image) || !full.Store().CompressFile(image))
            state.SkipWithError("the image was not made");
        bytes = image.GetSize();
    }
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_SaveImage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
