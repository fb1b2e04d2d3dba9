/*
 * Checks name hashing at two levels: NameHash gives the raw unsigned hash of a text, optionally
 * ignoring case, and HashedName keeps a text together with its case-blind hash as a signed value.
 * Empty input differs between them: the raw hash gives 17, while a name stores -1 instead.
 */
#include "engine/core/names/name_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NameHash, GivesWorkedValues) {
    EXPECT_EQ(names::NameHash("abc", false), 0x2655C4D3u);
    EXPECT_EQ(names::NameHash("abc", true), 0x3637BCF3u);
    EXPECT_EQ(names::NameHash("ABC", true), 0x3637BCF3u);
    // Folding goes to upper case: "abc" folded and "ABC" unfolded both give 0x3637BCF3.
    EXPECT_EQ(names::NameHash("ABC", false), 0x3637BCF3u);
    // A byte above 0x7F counts as a negative signed value and is never case-folded.
    EXPECT_EQ(names::NameHash(std::string("\xE9"), false), 0xFFEEFBC6u);
    EXPECT_EQ(names::NameHash(std::string("\xE9"), true), 0xFFEEFBC6u);
}

TEST(NameHash, EmptyTextIsSeventeenButEmptyHashedNameIsMinusOne) {
    EXPECT_EQ(names::NameHash(std::string(), false), 17u);
    EXPECT_EQ(names::NameHash(std::string(), true), 17u);
    EXPECT_EQ(names::HashedName().hash, -1);
    EXPECT_EQ(names::HashedName("").hash, -1);
    EXPECT_EQ(names::HashedNameKey(""), -1);
    EXPECT_TRUE(names::HashedName("").IsEmpty());
}

TEST(NameHash, StopsAtEmbeddedZeroByte) {
    // The explicit length 5 matters: a string built from the bare literal would already end at the
    // zero, and the check would prove nothing about NameHash.
    EXPECT_EQ(names::NameHash(std::string("ab\0cd", 5), true), names::NameHash("ab", true));
    EXPECT_NE(names::NameHash(std::string("ab\0cd", 5), true), names::NameHash("abcd", true));
}

TEST(HashedName, IgnoresCaseButNotBlanksAndKeepsTextUnchanged) {
    const names::HashedName chair("Chair");
    EXPECT_EQ(chair, names::HashedName("CHAIR"));
    EXPECT_NE(names::HashedName("chair"), names::HashedName("chair "));
    EXPECT_EQ(chair.name, "Chair");
    EXPECT_EQ(chair.hash, static_cast<int32_t>(names::NameHash("chair", true)));

    names::HashedName assigned;
    assigned = std::string("Table");
    EXPECT_EQ(assigned.name, "Table");
    EXPECT_EQ(assigned, names::HashedName("table"));
    assigned = std::string();
    EXPECT_EQ(assigned.hash, -1);
    EXPECT_EQ(assigned.name, "");
}

}  // namespace
