/*
 * Checks the list arithmetic behind an entry picker without any UI: sorting, scrolling, slider
 * mapping and filtering. Positions are indices of the first visible entry, and their upper limit
 * is the entry count minus the visible count, or 0 when everything fits. The functions get all
 * they need as arguments, so the tests need no fixture.
 */
#include "engine/editor/picker_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

TEST(PickerEntries, SortIgnoresCaseAndKeepsTheOrderOfNamesEqualButForCase) {
    // Two groups differ only by case, and each must come out in input order: "Table", "table",
    // "TABLE" stay as given, which an unstable sort would not guarantee.
    Entries entries = {"stall", "Table", "apple", "table", "TABLE", "Bench", "bench"};
    editor::SortEntries(entries);
    EXPECT_EQ(entries, (Entries{"apple", "Bench", "bench", "stall", "Table", "table", "TABLE"}));
}

// Scrolling one step at a time from the top: where the window's first entry lands each time.
TEST(PickerEntries, ScrollingStopsWhereTheLastEntryIsInView) {
    struct Case {
        const char* what;
        int32_t count, visible, step, direction;
        std::vector<int32_t> positions;  // after each scroll, starting from 0
    };
    const Case cases[] = {
        {"25 text rows scroll down to 6 and no further", 25, 19, 1, 1, {1, 2, 3, 4, 5, 6, 6, 6}},
        {"40 sprites clamp their step of six at 4", 40, 36, 6, 1, {4, 4}},
        {"fewer entries than rows never scroll", 10, 19, 1, 1, {0, 0}},
        {"up from the top stays at the top", 25, 19, 1, -1, {0}},
        {"a wheel delta of 3 is one step", 25, 19, 1, 3, {1, 2}},
        {"no direction, no movement", 25, 19, 1, 0, {0}},
    };
    for (const Case& c : cases) {
        int32_t first = 0;
        for (int32_t expected : c.positions) {
            // Each result is fed back as the next start, so a position past the limit would carry
            // into later steps. For 40 sprites, 0 + 6 is cut to 40 - 36 = 4.
            first = editor::ScrollFirstVisible(first, c.direction, c.step, c.count, c.visible);
            EXPECT_EQ(first, expected) << c.what;
        }
    }
    // And back: the sprite grid returns to 0 in one step of six.
    EXPECT_EQ(editor::ScrollFirstVisible(4, -1, 6, 40, 36), 0);
    EXPECT_EQ(editor::ClampFirstVisible(30, 25, 19), 6);
    EXPECT_EQ(editor::ClampFirstVisible(-2, 25, 19), 0);
}

TEST(PickerEntries, SliderValueScalesOverTheHiddenEntries) {
    EXPECT_EQ(editor::SliderFirstVisible(0.0f, 25, 19), 0);
    EXPECT_EQ(editor::SliderFirstVisible(0.5f, 25, 19), 3);
    EXPECT_EQ(editor::SliderFirstVisible(0.99f, 25, 19), 5);  // truncated, not rounded
    // Six entries are hidden, so 0.99 gives 5.94, cut to 5, and only the full value reaches 6.
    EXPECT_EQ(editor::SliderFirstVisible(1.0f, 25, 19), 6);
    EXPECT_EQ(editor::SliderFirstVisible(1.0f, 5, 19), 0);
}

TEST(PickerEntries, FilterIsACaseSensitiveSubstringInTheListsOrder) {
    const Entries all = {"Stall", "table", "Table", "Tavern", "Chair"};
    // "table" is left out because its "t" is lower case.
    EXPECT_EQ(editor::FilterEntries(all, "Ta"), (Entries{"Table", "Tavern"}));
    EXPECT_EQ(editor::FilterEntries(all, "a"), (Entries{"Stall", "table", "Table", "Tavern", "Chair"}));
    EXPECT_EQ(editor::FilterEntries(all, "x"), Entries{});
    EXPECT_EQ(editor::FilterEntries(all, ""), all);
}

}  // namespace
