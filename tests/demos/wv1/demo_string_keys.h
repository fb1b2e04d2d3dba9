#pragma once
// The keys of a language's string table source in the demo's data folder (the working
// folder), for tests that check every text a screen shows is in both languages.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/bcolpack/source_text.h"

namespace demotest {

// Adds a failure and answers an empty set when the table cannot be read.
inline std::set<std::string> StringTableKeys(const std::string& language) {
    std::set<std::string> keys;
    std::ifstream file("localization/" + language + ".txt", std::ios::binary);
    if (!file.good()) {
        ADD_FAILURE() << "no string table for " << language;
        return keys;
    }
    std::stringstream source;
    source << file.rdbuf();
    std::vector<bcolpack::SourceEntry> entries;
    std::string error;
    if (!bcolpack::ParseSource(source.str(), entries, error)) {
        ADD_FAILURE() << language << ": " << error;
        return keys;
    }
    for (const auto& entry : entries) keys.insert(entry.key);
    return keys;
}

// Adds a failure for every key missing from the English or the French table.
inline void ExpectKeysInBothLanguages(const std::vector<std::string>& wanted) {
    for (const char* language : {"english", "french"}) {
        SCOPED_TRACE(language);
        const std::set<std::string> keys = StringTableKeys(language);
        ASSERT_FALSE(keys.empty());
        for (const std::string& key : wanted) EXPECT_EQ(keys.count(key), 1u) << key;
    }
}

}  // namespace demotest
