#pragma once
// What the profile and save-store tests share: the four tables the profile reads, loaded
// from a temporary game folder, and the framework's save store on a save folder inside it,
// loaded and installed as the application's store (the key store's scopes follow it).

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/save/game_rms.h"
#include "tests/support/core/save_test_support.h"
#include "tests/wvh/data/table_fixture.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"

namespace wvhtest {

// The framework store with its error codes and the refused names' reasons, as its listener
// hears them, recorded.
class RecordingStore : public wvh::WVHGameRMS {
public:
    explicit RecordingStore(save::SaveHost& host) : WVHGameRMS(host) {
        SetNameRefusedListener([this](NameRefusal reason) { refusals.push_back(reason); });
    }
    void SetError(int32_t code) override {
        errors.push_back(code);
        WVHGameRMS::SetError(code);
    }
    bool HasError(int32_t code) const { return std::find(errors.begin(), errors.end(), code) != errors.end(); }

    std::vector<int32_t> errors;
    std::vector<NameRefusal> refusals;
};

class ProfileTest : public TableFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A store on the test's save folder, loaded and installed; the previous one goes.
    RecordingStore& OpenStore();
    RecordingStore& Store() { return *m_store; }
    wvh::WVHSaveData& List() { return wvh::WVHSaveData::Instance(); }
    // Adds profiles through the store; the last one added is current.
    void AddProfiles(std::initializer_list<const char*> names);
    std::string SavePath() const { return m_dir.File("save/wvhtest.rms"); }

    std::unique_ptr<savetest::TestHost> m_host;
    std::unique_ptr<RecordingStore> m_store;
};

constexpr size_t kFirstProfile = 8 + sizeof(save::GameRMSHeader);
constexpr size_t kRecordSize = sizeof(save::GameRMSProfile);

// The save image's profile chunks, found by their size words.
struct ImageLayout {
    std::vector<size_t> profileStarts;
    size_t globalBlock = 0;
};

// The framework store's tests that read and change the bytes of its save file.
class GameRMSTest : public ProfileTest {
protected:
    // The save file's image, inflated.
    std::string ReadImage();
    static ImageLayout Layout(const std::string& image);
    // Writes an uncompressed image with its checksum set; the store reads it as it is.
    void WriteImage(std::string image);
    std::vector<std::string> ListNames();
    std::vector<std::string> EngineNames();
    // Profiles with distinct money (100, 101, ...), saved.
    void SaveProfiles(std::initializer_list<const char*> names);
};

}  // namespace wvhtest
