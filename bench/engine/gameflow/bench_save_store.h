/*
 * Gives a benchmark a working save store: the constructor makes the folder, loads the store
 * through a host that points there, and publishes it with SetInstance. Keep one object alive at a
 * time, because the destructor sets the instance to null instead of restoring an earlier one.
 */
#pragma once
// A save store with seven profiles over a fresh temporary folder, made the process's store
// for the life of the object: the keyword and achievement benches need a current profile.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_host.h"

namespace benchsupport {

class BenchSaveHost : public save::SaveHost {
public:
    explicit BenchSaveHost(std::string folder) : m_folder(std::move(folder)) {}
    std::string GetSaveFolder() override { return m_folder + "/"; }
    std::string GetSaveFileName() override { return "bench.rms"; }
    std::string GetCheatKeyword() override { return ""; }
    std::u16string GetText(const std::string&) override { return u""; }
    void ShowMessageBox(const std::u16string&, const std::u16string&) override {}

private:
    std::string m_folder;
};

class BenchSaveStore {
public:
    BenchSaveStore() : m_folder(MakeFolder()), m_host(m_folder), m_store(m_host) {
        m_store.Load();
        for (int i = 0; i < 7; ++i) m_store.AddProfile("P" + std::to_string(i), "", "");
        m_store.SetProfile(0);
        save::GameRMS::SetInstance(&m_store);
    }
    ~BenchSaveStore() {
        save::GameRMS::SetInstance(nullptr);
        std::filesystem::remove_all(m_folder);
    }
    // A copy's destructor would also clear the instance and delete the folder the first object
    // still uses.
    BenchSaveStore(const BenchSaveStore&) = delete;
    BenchSaveStore& operator=(const BenchSaveStore&) = delete;

    const std::string& Folder() const { return m_folder; }

private:
    static std::string MakeFolder() {
        // mkdtemp overwrites the six X characters in place, so pattern itself holds the created
        // path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "wvbench.XXXXXX").string();
        return mkdtemp(pattern.data()) ? pattern : std::string();
    }

    // Declaration order matters: the host takes the folder's path and the store takes the host, so
    // each must be constructed first.
    std::string m_folder;
    BenchSaveHost m_host;
    save::GameRMS m_store;
};

}  // namespace benchsupport
