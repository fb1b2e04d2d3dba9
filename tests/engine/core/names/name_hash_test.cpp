#include "engine/core/names/name_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NameHash, GivesWorkedValues) {
    EXPECT_EQ(NameHash("abc", false), 0x2655C4D3u);
    EXPECT_EQ(NameHash("abc", true), 0x3637BCF3u);
    EXPECT_EQ(NameHash("ABC", true), 0x3637BCF3u);
    EXPECT_EQ(NameHash("ABC", false), 0x3637BCF3u);
    // A byte above 0x7F counts as a negative signed value and is never case-folded.
    EXPECT_EQ(NameHash(std::string("\xE9"), false), 0xFFEEFBC6u);
    EXPECT_EQ(NameHash(std::string("\xE9"), true), 0xFFEEFBC6u);
}

TEST(NameHash, EmptyTextIsSeventeenButEmptyHashedNameIsMinusOne) {
    EXPECT_EQ(NameHash(std::string(), false), 17u);
    EXPECT_EQ(NameHash(std::string(), true), 17u);
    EXPECT_EQ(HashedName().hash, -1);
    EXPECT_EQ(HashedName("").hash, -1);
    EXPECT_EQ(HashedNameKey(""), -1);
    EXPECT_TRUE(HashedName("").IsEmpty());
}

TEST(NameHash, StopsAtEmbeddedZeroByte) {
    EXPECT_EQ(NameHash(std::string("ab\0cd", 5), true), NameHash("ab", true));
    EXPECT_NE(NameHash(std::string("ab\0cd", 5), true), NameHash("abcd", true));
}

TEST(HashedName, IgnoresCaseButNotBlanksAndKeepsTextUnchanged) {
    const HashedName chair("Chair");
    EXPECT_EQ(chair, HashedName("CHAIR"));
    EXPECT_NE(HashedName("chair"), HashedName("chair "));
    EXPECT_EQ(chair.name, "Chair");
    EXPECT_EQ(chair.hash, static_cast<int32_t>(NameHash("chair", true)));

    HashedName assigned;
    assigned = std::string("Table");
    EXPECT_EQ(assigned.name, "Table");
    EXPECT_EQ(assigned, HashedName("table"));
    assigned = std::string();
    EXPECT_EQ(assigned.hash, -1);
    EXPECT_EQ(assigned.name, "");
}

}  // namespace
