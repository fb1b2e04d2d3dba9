// The list text and the Lua form of the keywords, through real files and real Lua.
#include <climits>

#include "engine/core/script/read_lua.h"
#include "engine/core/script/write_lua.h"
#include "tests/engine/gameflow/keywords/keywords_fixture.h"

namespace {

using KeywordText = kwtest::StoreFixture<savetest::LegacyStore>;

// Leading spaces and one sign are accepted, and reading stops at the first character that is no
// digit, so "4[5]" gives 4. In "- 5" the space after the sign ends the number before any digit,
// which gives 0. Numbers too large for 32 bits stop at INT_MAX or INT_MIN instead of wrapping.
TEST(KeywordNumbers, ParseIntReadsLikeAtoiButStaysInside32Bits) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"", 0},
        {"12", 12},
        {"  -7x", -7},
        {"+3", 3},
        {"abc", 0},
        {"4[5]", 4},
        {"2147483647", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
        {"- 5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(gameflow::Keywords::ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(KeywordText, ParseListMergesItemsAndSkipsZeroValues) {
    // An item has the form name[value[flags]]. Without brackets the value is 1, and d[2[1]] means
    // value 2 with flags 1.
    ASSERT_TRUE(m_keywords.ParseList("a,b[3],c[0],d[2[1]]", gameflow::Keywords::kGlobalScopeIndex));
    const gameflow::Keywords::Scope& global = m_keywords.GetGlobalScope();
    EXPECT_EQ(global.Count(), 3u);
    EXPECT_EQ(kwtest::EntryIn(global, "a").value, 1);
    EXPECT_EQ(kwtest::EntryIn(global, "b").value, 3);
    EXPECT_EQ(global.Find("c"), nullptr);
    EXPECT_EQ(kwtest::EntryIn(global, "d").value, 2);
    EXPECT_EQ(kwtest::EntryIn(global, "d").flags, 1);

    // The larger value wins and the flags gather.
    ASSERT_TRUE(m_keywords.ParseList("b[2],d[5[4]]", gameflow::Keywords::kGlobalScopeIndex));
    // The stored 3 beats the new 2.
    EXPECT_EQ(kwtest::EntryIn(global, "b").value, 3);
    EXPECT_EQ(kwtest::EntryIn(global, "d").value, 5);
    // The old flags 1 and the new flags 4 are combined bit by bit into 5.
    EXPECT_EQ(kwtest::EntryIn(global, "d").flags, 5);

    // Negative values clamp; a comma inside brackets belongs to its item; huge numbers clamp.
    ASSERT_TRUE(m_keywords.ParseList("e[-4],k[3[1,2]],z,big[99999999999],,[7]", gameflow::Keywords::kGlobalScopeIndex));
    // A negative value still makes an entry, clamped to 0, whereas the plain zero of c[0] above
    // made none.
    EXPECT_EQ(kwtest::EntryIn(global, "e").value, 0);
    EXPECT_EQ(kwtest::EntryIn(global, "k").value, 3);
    // The flags text is "1,2", and the number ends at the comma.
    EXPECT_EQ(kwtest::EntryIn(global, "k").flags, 1);
    EXPECT_EQ(kwtest::EntryIn(global, "z").value, 1);
    EXPECT_EQ(kwtest::EntryIn(global, "big").value, INT_MAX);
    // a, b and d from before, plus e, k, z and big. The empty item and "[7]" have no name.
    EXPECT_EQ(global.Count(), 7u);  // the items without a name made nothing
}

TEST_F(KeywordText, ExportListSortsAndNestsBrackets) {
    // Scope 3 is addressed by its index; no profile has been added for it.
    ASSERT_TRUE(m_keywords.ParseList("d[2[1]],b[3],a,c[0]", 3));
    // Old content that must be replaced, not appended to.
    std::string out = "stale";
    ASSERT_TRUE(m_keywords.ExportList(out, 3, true));
    // A value of 1 without flags is written as the bare name, which ParseList reads back as 1.
    EXPECT_EQ(out, "a,b[3],d[2[1]]");

    // Byte-wise order puts capitals first; zero values stay out; only the flags byte shows.
    gameflow::Keywords::Scope& scope = *m_keywords.GetProfileScope(4);
    // zero[-1] does make an entry with value 0, so it is the export that has to leave it out.
    ASSERT_TRUE(m_keywords.ParseList("apple,Bee[2],zero[-1]", 4));
    gameflow::Keywords::KEYWORD_DATA* made = scope.Find("apple");
    ASSERT_NE(made, nullptr);
    // The low byte of 0x100 is 0, so "apple" is written without brackets.
    made->flags = 0x100;
    ASSERT_TRUE(m_keywords.ExportList(out, 4, true));
    EXPECT_EQ(out, "Bee[2],apple");

    // An empty scope is a success with empty text, unlike an index out of range, which returns
    // false.
    ASSERT_TRUE(m_keywords.ExportList(out, 5, true));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(m_keywords.ExportList(out, 7, true));
    EXPECT_FALSE(m_keywords.ExportList(out, -2, false));
    EXPECT_FALSE(m_keywords.ParseList("a", 7));
    EXPECT_FALSE(m_keywords.ParseList("a", -2));
}

TEST_F(KeywordText, ListTextRoundTrips) {
    // Already in the byte-wise order of a sorted export, capitals first, so the final text can be
    // compared with it directly. It includes the largest value, 2147483647, and the largest flags
    // byte, 255.
    const std::string text = "Zed[12[3]],alpha,beta[7],gamma[2147483647[255]]";
    ASSERT_TRUE(m_keywords.ParseList(text, 0));
    std::string unsorted;
    // The order of this export is left open. Reading it into another object and exporting that
    // sorted makes the comparison independent of it.
    ASSERT_TRUE(m_keywords.ExportList(unsorted, 0, false));
    gameflow::Keywords copy(true);
    ASSERT_TRUE(copy.ParseList(unsorted, gameflow::Keywords::kGlobalScopeIndex));
    std::string sorted;
    ASSERT_TRUE(copy.ExportList(sorted, gameflow::Keywords::kGlobalScopeIndex, true));
    EXPECT_EQ(sorted, text);
}

// Written to a real Lua file and read back by a second store.
TEST_F(KeywordText, LuaFormRoundTrips) {
    AddProfiles(2);
    m_keywords.Set("shared", false, 4, false);
    gameflow::Keywords::KEYWORD_DATA* made = m_keywords.Find("shared", false);
    ASSERT_NE(made, nullptr);
    made->flags = 9;
    // The quote in the name must be escaped by the writer, or the file would not be valid Lua.
    m_keywords.Set("quote\"d", false, 1, false);
    // Profile 1, added last, is current here, so "mine" goes to scope 1. SetProfile(0) then sends
    // "first" to scope 0.
    m_keywords.Set("mine", true, 8, false);
    m_store.SetProfile(0);
    m_keywords.Set("first", true, 2, false);

    const std::string path = m_dir.File("keywords.lua");
    script::WriteLua writer;
    ASSERT_TRUE(writer.Open(path));
    m_keywords.WriteLua(writer);
    // Closed before the reader opens the same path, so the whole text is in the file.
    ASSERT_TRUE(writer.Close());

    script::ReadLua reader;
    ASSERT_TRUE(reader.Open(path));
    gameflow::Keywords copy(true);
    copy.ReadLua(reader);
    EXPECT_EQ(copy.GetGlobalScope().Count(), 2u);
    EXPECT_EQ(kwtest::EntryIn(copy.GetGlobalScope(), "shared").value, 4);
    EXPECT_EQ(kwtest::EntryIn(copy.GetGlobalScope(), "shared").flags, 9);
    EXPECT_EQ(kwtest::EntryIn(copy.GetGlobalScope(), "quote\"d").value, 1);
    EXPECT_EQ(kwtest::EntryIn(*copy.GetProfileScope(0), "first").value, 2);
    EXPECT_EQ(kwtest::EntryIn(*copy.GetProfileScope(1), "mine").value, 8);
    // Scopes 2 to 6 were never filled and must not gain entries from the file.
    for (int32_t i = 2; i < gameflow::Keywords::kProfileScopes; ++i) EXPECT_TRUE(copy.GetProfileScope(i)->IsEmpty()) << i;
}

// A hand-written file: defaults, clamping, ignored indices, and entries already present.
TEST_F(KeywordText, LuaFormReadsDefaultsAndKeepsPresentNames) {
    const std::string path = m_dir.Write("hand.lua",
                                         "Globals = {\n"
                                         "  { Name = 'plain' },\n"
                                         "  { Val = 5 },\n"
                                         "  { Name = 'huge', Val = 1e12, Flags = 3 },\n"
                                         "  { Name = 'low', Val = -3 },\n"
                                         "  { Name = 'kept', Val = 50 },\n"
                                         "  7,\n"
                                         "}\n"
                                         "Locals = {\n"
                                         "  { Keywords = { { Name = 'noindex', Val = 2 } } },\n"
                                         "  { Index = 9, Keywords = { { Name = 'lost', Val = 1 } } },\n"
                                         "  { Index = 6, Keywords = { { Name = 'last', Val = -1e12 } } },\n"
                                         "}\n");
    // Present before the read, so the file's value of 50 must not replace it. ParseList, by
    // contrast, would keep the larger value.
    m_keywords.Set("kept", false, 1, false);
    script::ReadLua reader;
    ASSERT_TRUE(reader.Open(path));
    m_keywords.ReadLua(reader);
    const gameflow::Keywords::Scope& global = m_keywords.GetGlobalScope();
    // plain, huge, low and kept. The table without a Name and the bare 7 are passed over without
    // ending the read.
    EXPECT_EQ(global.Count(), 4u);
    // A missing Val means 0 here, while a bare name in the list text means 1.
    EXPECT_EQ(kwtest::EntryIn(global, "plain").value, 0);
    // 1e12 does not fit into 32 bits and is clamped to INT_MAX.
    EXPECT_EQ(kwtest::EntryIn(global, "huge").value, INT_MAX);
    EXPECT_EQ(kwtest::EntryIn(global, "huge").flags, 3);
    EXPECT_EQ(kwtest::EntryIn(global, "low").value, 0);
    EXPECT_EQ(kwtest::EntryIn(global, "kept").value, 1);
    // A Locals table without an Index goes to profile scope 0.
    EXPECT_EQ(kwtest::EntryIn(*m_keywords.GetProfileScope(0), "noindex").value, 2);
    EXPECT_EQ(kwtest::EntryIn(*m_keywords.GetProfileScope(6), "last").value, 0);
    // Index 9 is beyond the last scope, 6, so its keywords are dropped and must not turn up in
    // another profile.
    for (int32_t i = 0; i < gameflow::Keywords::kProfileScopes; ++i)
        EXPECT_EQ(m_keywords.GetProfileScope(i)->Find("lost"), nullptr) << i;
}

}  // namespace
