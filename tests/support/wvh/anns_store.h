#pragma once
// A save store in a folder of the test's with the one profile "Ann", current and installed as
// the process's store while the object lives. The framework's per-stage results and values
// live in the store's key store, which follows its profile.

#include <memory>
#include <string>

#include "engine/core/save/game_rms.h"
#include "tests/support/core/save_test_support.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_save_data.h"

namespace wvhtest {

class AnnsStore {
public:
    AnnsStore() = default;
    AnnsStore(const AnnsStore&) = delete;
    AnnsStore& operator=(const AnnsStore&) = delete;
    ~AnnsStore() { Close(); }

    // Makes the folder's store (the folder must exist) with Ann in it; false when she could
    // not be added or made current.
    bool Open(const std::string& folder) {
        Close();
        m_host = std::make_unique<savetest::TestHost>(folder);
        m_store = std::make_unique<wvh::WVHGameRMS>(*m_host);
        save::GameRMS::SetInstance(m_store.get());
        m_store->Load();
        return m_store->AddProfile("Ann", "", "") && wvh::WVHSaveData::Instance().GetCurrentProfile() != nullptr;
    }
    // Uninstalls and drops the store and every profile the save data holds.
    void Close() {
        if (save::GameRMS::Instance() == m_store.get()) save::GameRMS::SetInstance(nullptr);
        m_store.reset();
        m_host.reset();
        wvh::WVHSaveData::Instance().Clear();
    }

    wvh::WVHGameRMS* operator->() const { return m_store.get(); }
    savetest::TestHost& Host() const { return *m_host; }

private:
    std::unique_ptr<savetest::TestHost> m_host;
    std::unique_ptr<wvh::WVHGameRMS> m_store;
};

}  // namespace wvhtest
