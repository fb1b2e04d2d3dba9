/*
 * Builds the setting for the profile and save tests: four small script tables are written to a
 * temporary folder and loaded into their shared instances, then a store is opened on a save folder
 * beside them. The instances outlive a test, so teardown empties the profile list. The image
 * helpers work on the uncompressed save: one reads it, one finds its chunks, one writes a changed
 * image back, and the next OpenStore loads it.
 */
#include "tests/wvh/data/profile/profile_fixture.h"

#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"

namespace wvhtest {

namespace {

// Stages 1 to 4 (Score1Star 100); regions in file order: 1..2, 3..4, 9..9.
constexpr const char* kStages =
    "Stages = { {Name='Day1', Index=1, Score1Star=100}, {Name='Day2', Index=2, Score1Star=100},"
    " {Name='Day3', Index=3, Score1Star=100}, {Name='Day4', Index=4, Score1Star=100} }";
// Hills lies at stage 9, beyond the four stages that exist, and leaves a gap after Coast.
constexpr const char* kRegions =
    "MapRegions = { {Name='Town', FirstLevelID=1, LastLevelID=2}, {Name='Coast', FirstLevelID=3, LastLevelID=4},"
    " {Name='Hills', FirstLevelID=9, LastLevelID=9} }";
constexpr const char* kUpgrades = "Upgrades = { {Name='FastShoes'}, {Name='BigTray'} }";
// The two ranges meet at index 3, where both entries are available.
constexpr const char* kPropMenu =
    "PropMenu = { {Name='Drinks', Slot=1, AvailableFromIndex=1, AvailableUntilIndex=3},"
    " {Name='Cakes', Slot=2, AvailableFromIndex=3, AvailableUntilIndex=9} }";

}  // namespace

void ProfileTest::SetUp() {
    TableFolderTest::SetUp();
    // The tables must be on disk before the Load calls below read them.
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
    // The store is uninstalled before it is destroyed, so the global pointer never refers to a
    // dead one.
    save::GameRMS::SetInstance(nullptr);
    m_store.reset();
    wvh::WVHSaveData::Instance().Clear();
    TableFolderTest::TearDown();
}

RecordingStore& ProfileTest::OpenStore() {
    save::GameRMS::SetInstance(nullptr);
    m_store.reset();
    m_store = std::make_unique<RecordingStore>(*m_host);
    // Installed before Load, so that code which asks for the current store while loading finds
    // this one.
    save::GameRMS::SetInstance(m_store.get());
    m_store->Load();
    return *m_store;
}

void ProfileTest::AddProfiles(std::initializer_list<const char*> names) {
    // A failed assertion here leaves this helper but not the test that called it.
    for (const char* name : names) ASSERT_TRUE(m_store->AddProfile(name, "", "")) << name;
}

std::string GameRMSTest::ReadImage() {
    vfs::VFSFile file;
    EXPECT_TRUE(file.LoadFromDisk(SavePath()));
    EXPECT_TRUE(Store().DecompressFile(file));
    return savetest::Bytes(file);
}

// Needs an undamaged image, because it trusts the count and each size word. With chunks of 400 and
// 380 bytes the second starts 400 after the first and the global block 780 after it.
ImageLayout GameRMSTest::Layout(const std::string& image) {
    ImageLayout layout;
    const uint32_t count = savetest::ReadU32(image, 8 + 300);
    size_t at = kFirstProfile;
    for (uint32_t i = 0; i < count; ++i) {
        layout.profileStarts.push_back(at);
        at += savetest::ReadU32(image, at + 4);
    }
    layout.globalBlock = at;
    return layout;
}

void GameRMSTest::WriteImage(std::string image) {
    // The image was taken by value, so the caller's string keeps its old checksum.
    savetest::SetChecksum(image, 20);
    m_dir.Write("save/wvhtest.rms", image);
}

std::vector<std::string> GameRMSTest::ListNames() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < List().GetCount(); ++i) names.push_back(List().GetProfile(i)->m_Name);
    return names;
}

std::vector<std::string> GameRMSTest::EngineNames() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < Store().GetProfileCount(); ++i) names.push_back(Store().GetProfileName(i));
    return names;
}

void GameRMSTest::SaveProfiles(std::initializer_list<const char*> names) {
    AddProfiles(names);
    // Renumbers the whole list, not just the new names: Anna saved first and Bert later end up
    // with 100 and 101.
    for (int32_t i = 0; i < List().GetCount(); ++i) List().GetProfile(i)->m_Money = 100 + i;
    ASSERT_TRUE(Store().Save());
}

}  // namespace wvhtest
