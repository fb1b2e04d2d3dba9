#pragma once
// Shared set-up of the data-table tests: a temporary game folder made the working folder,
// so the tables find their "infos/..." files there, and a counter of progress reports.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/names/hashed_lists.h"

#include "engine/core/log/logger.h"
#include "engine/core/script/load_progress.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace wvhtest {

class TableFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
        ASSERT_EQ(chdir(m_dir.Path().c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(m_previous), 0); }

public:
    // Writes the table's file below the folder.
    template <typename Table>
    void WriteTable(const std::string& lua) const {
        m_dir.Write(Table::kFileName, lua);
    }

    // A table of that class loaded from the given file text.
    template <typename Table>
    std::unique_ptr<Table> LoadTable(const std::string& lua) const {
        WriteTable<Table>(lua);
        auto table = std::make_unique<Table>();
        table->Load();
        return table;
    }

protected:
    testsupport::TempDir m_dir;

private:
    char m_previous[4096] = {};
};

using NameAndKey = std::pair<std::string, std::string>;
using NameAndIndex = std::pair<std::string, int32_t>;

// The items of the list kinds as plain values, for comparing with expected tables.
inline std::vector<NameAndKey> Items(const names::KeyedNameList& list) {
    std::vector<NameAndKey> out;
    for (const names::KeyedName& item : list) out.emplace_back(item.name.name, item.key);
    return out;
}

inline std::vector<NameAndIndex> Indexed(const names::IndexedNameList& list) {
    std::vector<NameAndIndex> out;
    for (const names::IndexedName& item : list) out.emplace_back(item.name.name, item.index);
    return out;
}

inline std::vector<std::string> Names(const names::HashedNameList& list) {
    std::vector<std::string> out;
    for (const names::HashedName& name : list) out.push_back(name.name);
    return out;
}

// The captured lines at level WARNING or worse (the script layer notes each file it ran at
// a milder level).
inline std::string Problems(const testsupport::LogCapture& log) {
    std::string text;
    for (const auto& entry : log.Entries()) {
        if (entry.level <= util::MSG_WARNING) text += entry.text + "\n";
    }
    return text;
}

inline int ProblemCount(const testsupport::LogCapture& log) {
    int count = 0;
    for (const auto& entry : log.Entries()) count += entry.level <= util::MSG_WARNING ? 1 : 0;
    return count;
}

// Counts the loading screen's progress reports while it lives; the switches go back off.
class ProgressCounter {
public:
    explicit ProgressCounter(bool entryProgress) {
        script::LoadProgress::SetCallback(&ProgressCounter::Tick, this);
        script::LoadProgress::SetLoadProgressOn(true);
        script::LoadProgress::SetEntryProgressOn(entryProgress);
    }
    ~ProgressCounter() {
        script::LoadProgress::SetCallback(nullptr, nullptr);
        script::LoadProgress::SetLoadProgressOn(false);
        script::LoadProgress::SetEntryProgressOn(false);
    }
    ProgressCounter(const ProgressCounter&) = delete;
    ProgressCounter& operator=(const ProgressCounter&) = delete;

    int count = 0;

private:
    static void Tick(void* user) { ++static_cast<ProgressCounter*>(user)->count; }
};

}  // namespace wvhtest
