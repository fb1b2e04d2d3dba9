#pragma once
// The keyword tests' store: a real save store in a temporary folder, made the application's
// store, with a number of profiles; and builders of keyword blocks byte by byte.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gameflow/keywords/keywords.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace kwtest {

// Store is savetest::LegacyStore (profile scopes inside the global block) or
// savetest::ChunkedStore (a block per profile once the store has saved in its own layout).
template <typename Store>
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_store.Load();
        save::GameRMS::SetInstance(&m_store);
    }
    void TearDown() override { save::GameRMS::SetInstance(nullptr); }

    void AddProfiles(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(m_store.AddProfile("P" + std::to_string(i), "", ""));
    }

    testsupport::TempDir m_dir;
    savetest::TestHost m_host{m_dir.Path()};
    Store m_store{m_host};
    gameflow::Keywords m_keywords{true};
};

// The entry of that name, or a failure and a stand-in when the scope lacks it.
inline const gameflow::Keywords::KEYWORD_DATA& EntryIn(const gameflow::Keywords::Scope& scope, const std::string& name) {
    static const gameflow::Keywords::KEYWORD_DATA missing{"<missing>", -12345, -1};
    const gameflow::Keywords::KEYWORD_DATA* entry = scope.Find(name);
    if (entry) return *entry;
    ADD_FAILURE() << "no entry " << name;
    return missing;
}

inline std::string U32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
inline std::string I32(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
inline std::string Byte(uint8_t value) { return std::string(1, char(value)); }

inline std::string Tag(uint32_t version = 2) { return U32(gameflow::Keywords::kBlockTag | version); }
inline std::string End() { return U32(gameflow::Keywords::kEndMarker); }

inline std::string EntryV2(const std::string& name, int32_t value, uint8_t flags = 0) {
    return Byte(uint8_t(name.size())) + name + I32(value) + Byte(flags);
}
// The 250-byte name field of versions 0 and 1; a name of 250 bytes has no terminator.
inline std::string NameField(const std::string& name) {
    std::string field = name;
    field.resize(250, '\0');
    return field;
}
inline std::string EntryV1(const std::string& name, int32_t value, uint8_t flags = 0) {
    return NameField(name) + I32(value) + Byte(flags);
}
inline std::string EntryV0(const std::string& name, int32_t value) { return NameField(name) + I32(value); }

}  // namespace kwtest
