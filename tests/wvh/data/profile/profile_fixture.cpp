#include "tests/wvh/data/profile/profile_fixture.h"

#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"

namespace wvhtest {

namespace {

// Stages 1 to 4 (Score1Star 100); regions in file order: 1..2, 3..4, 9..9.
constexpr const char* kStages =
    "Stages = { {Name='Day1', Index=1, Score1Star=100}, {Name='Day2', Index=2, Score1Star=100},"
    " {Name='Day3', Index=3, Score1Star=100}, {Name='Day4', Index=4, Score1Star=100} }";
constexpr const char* kRegions =
    "MapRegions = { {Name='Town', FirstLevelID=1, LastLevelID=2}, {Name='Coast', FirstLevelID=3, LastLevelID=4},"
    " {Name='Hills', FirstLevelID=9, LastLevelID=9} }";
constexpr const char* kUpgrades = "Upgrades = { {Name='FastShoes'}, {Name='BigTray'} }";
constexpr const char* kPropMenu =
    "PropMenu = { {Name='Drinks', Slot=1, AvailableFromIndex=1, AvailableUntilIndex=3},"
    " {Name='Cakes', Slot=2, AvailableFromIndex=3, AvailableUntilIndex=9} }";

}  // namespace

void ProfileTest::SetUp() {
    TableFolderTest::SetUp();
    WriteTable<wvh::WVHStagesData>(kStages);
    WriteTable<wvh::WVHMapRegionData>(kRegions);
    WriteTable<wvh::WVHUpgradeData>(kUpgrades);
    WriteTable<wvh::WVHPropMenuData>(kPropMenu);
    wvh::WVHStagesData::Instance().Load();
    wvh::WVHMapRegionData::Instance().Load();
    wvh::WVHUpgradeData::Instance().Load();
    wvh::WVHPropMenuData::Instance().Load();
    m_dir.Write("save/keep", "");
    m_host = std::make_unique<savetest::TestHost>(m_dir.File("save"));
    m_host->fileName = "wvhtest.rms";
    OpenStore();
}

void ProfileTest::TearDown() {
    GameRMS::SetInstance(nullptr);
    m_store.reset();
    wvh::WVHSaveData::Instance().Clear();
    TableFolderTest::TearDown();
}

PromptRecordingStore& ProfileTest::OpenStore() {
    GameRMS::SetInstance(nullptr);
    m_store.reset();
    m_store = std::make_unique<PromptRecordingStore>(*m_host);
    GameRMS::SetInstance(m_store.get());
    m_store->Load();
    return *m_store;
}

void ProfileTest::AddProfiles(std::initializer_list<const char*> names) {
    for (const char* name : names) ASSERT_TRUE(m_store->AddProfile(name, "", "")) << name;
}

}  // namespace wvhtest
