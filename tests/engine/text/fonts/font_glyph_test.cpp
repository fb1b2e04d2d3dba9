/*
 * Tests the record of a single glyph and the map that owns such records and finds them by their
 * 16-bit code. Adding hands a record to the map and gives back a plain pointer, or null if it was
 * refused; removing hands the ownership back. Look-up goes through pages made on demand, while
 * iteration follows the order of addition, so the tests check both views after each kind of
 * change.
 */
#include "engine/text/fonts/font_glyph.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using testing::ElementsAreArray;

std::unique_ptr<fonts::FontGlyph> Glyph(uint16_t code, int32_t width = 0) {
    auto glyph = std::make_unique<fonts::FontGlyph>();
    glyph->Code = code;
    glyph->Width = width;
    return glyph;
}

std::vector<uint16_t> Codes(const fonts::FontGlyphMap& map) {
    std::vector<uint16_t> codes;
    for (const fonts::FontGlyph* glyph : map) codes.push_back(glyph->Code);
    return codes;
}

TEST(FontGlyph, NewRecordIsPendingAndEmpty) {
    const fonts::FontGlyph glyph;
    EXPECT_TRUE(glyph.Pending);
    EXPECT_FALSE(glyph.Hidden);
    EXPECT_EQ(glyph.Code, 0);
    EXPECT_EQ(glyph.Width, 0);
    EXPECT_FLOAT_EQ(glyph.AdvanceX, 0.0f);
}

TEST(FontGlyphMap, FirstRecordOfACodeStays) {
    fonts::FontGlyphMap map;
    fonts::FontGlyph* first = map.AddElement(Glyph(u'A', 1));
    ASSERT_NE(first, nullptr);
    // The second record is refused and the first keeps its place, so pointers handed out earlier
    // stay valid.
    EXPECT_EQ(map.AddElement(Glyph(u'A', 2)), nullptr);
    EXPECT_EQ(map.Find(u'A'), first);
    EXPECT_EQ(map.Find(u'A')->Width, 1);
    EXPECT_EQ(map.AddElement(nullptr), nullptr);
    EXPECT_THAT(Codes(map), ElementsAreArray({u'A'}));
}

TEST(FontGlyphMap, HoldsEverySixteenBitCodeAndKeepsTheOrderOfAddition) {
    fonts::FontGlyphMap map;
    // Both ends of the 16-bit range, and 0x00FF and 0x0100 as neighbours across a change of the
    // high byte. The list is unsorted, so sorted iteration would fail.
    const std::vector<uint16_t> codes = {0xFFFF, 0x0000, 0x00FF, 0x0100, 0x4E00, u'z'};
    for (uint16_t code : codes) ASSERT_NE(map.AddElement(Glyph(code)), nullptr) << code;
    for (uint16_t code : codes) ASSERT_NE(map.Find(code), nullptr) << code;
    EXPECT_EQ(map.Find(0xFFFE), nullptr);
    EXPECT_THAT(Codes(map), ElementsAreArray(codes));
}

TEST(FontGlyphMap, LookUpNeverAllocatesAPage) {
    fonts::FontGlyphMap map;
    EXPECT_EQ(map.Find(0x4E00), nullptr);
    EXPECT_EQ(map.GetPageCount(), 0);
    map.AddElement(Glyph(0x4E01));
    EXPECT_EQ(map.GetPageCount(), 1);
    // One page exists by now, but not the one for this code; the look-up must find nothing and
    // still leave the count at 1.
    EXPECT_EQ(map.Find(0x5000), nullptr);
    EXPECT_EQ(map.GetPageCount(), 1);
}

TEST(FontGlyphMap, RemoveLeavesAConsistentList) {
    struct Case {
        std::vector<uint16_t> added;
        uint16_t removed;
        std::vector<uint16_t> left;
    };
    const Case cases[] = {
        {{1, 2, 3}, 1, {2, 3}},  // head
        {{1, 2, 3}, 3, {1, 2}},  // tail
        {{1, 2, 3}, 2, {1, 3}},  // middle
        {{7}, 7, {}},            // the only entry
        {{1, 2}, 9, {1, 2}},     // absent: nothing changes
        {{1, 2}, 0x900, {1, 2}}, // absent, in a page never made
    };
    for (const Case& c : cases) {
        fonts::FontGlyphMap map;
        std::vector<fonts::FontGlyph*> records;
        for (uint16_t code : c.added) records.push_back(map.AddElement(Glyph(code)));
        std::unique_ptr<fonts::FontGlyph> removed = map.RemoveElement(c.removed);
        EXPECT_THAT(Codes(map), ElementsAreArray(c.left)) << "removing " << c.removed;
        EXPECT_EQ(map.Find(c.removed), nullptr);
        if (removed) {
            EXPECT_EQ(removed->Code, c.removed);  // the record itself, handed back
        }
        // A record comes back exactly when the list became shorter, so an absent code gives null.
        EXPECT_EQ(removed != nullptr, c.left.size() < c.added.size());
        // The list still grows at its end and the removed code can come back.
        map.AddElement(Glyph(0x41));
        EXPECT_EQ(Codes(map).back(), 0x41);
        if (removed) {
            // The same record goes in again, so no link from its old place may remain; it now
            // comes last.
            EXPECT_NE(map.AddElement(std::move(removed)), nullptr);
            EXPECT_EQ(Codes(map).back(), c.removed);
        }
    }
}

TEST(FontGlyphMap, ClearDeletesTheRecordsAndKeepsThePages) {
    fonts::FontGlyphMap map;
    for (uint16_t code : {0x41, 0x42, 0x4E00}) map.AddElement(Glyph(code));
    map.Clear();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_TRUE(Codes(map).empty());
    for (uint16_t code : {0x41, 0x42, 0x4E00}) EXPECT_EQ(map.Find(code), nullptr);
    // 0x41 and 0x42 share a page and 0x4E00 has its own, which makes two.
    EXPECT_EQ(map.GetPageCount(), 2);
    ASSERT_NE(map.AddElement(Glyph(0x42)), nullptr);
    EXPECT_THAT(Codes(map), ElementsAreArray({0x42}));
}

}  // namespace
