// The resolution presets: reading "infos/resolutions.lua", dropping bad entries, and the
// best-fit search.

#include "engine/gameflow/screen/screen_resolution_data.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace {

using gameflow::ScreenResolutionData;
using gameflow::ScreenResolutionInfo;

// The first four entries are usable; each of the last four breaks one rule: no Name, no Width, a
// negative Height, and an element that is not a table. The sizes are chosen for the searches
// below: hd and wide1360 share a height and differ by 6 in width, while classic and big4x3 share
// the 4:3 ratio, so only size can tell them apart.
constexpr const char* kPresets = R"(
Resolutions = {
    { Name = "hd", Width = 1366, Height = 768, UIPostCat = "wide, hd", Platform = "pc" },
    { Name = "wide1360", Width = 1360, Height = 768, Platform = "pc|mac",
      PlayspaceOffsetX = 0.25, PlayspaceOffsetY = -0.5, PlayspaceScale = 2 },
    { Name = "classic", Width = 1024, Height = 768, Platform = "tablet" },
    { Name = "big4x3", Width = 2048, Height = 1536, Platform = "tablet" },
    { Width = 640, Height = 480 },
    { Name = "noWidth", Height = 480 },
    { Name = "negative", Width = 640, Height = -1 },
    "not a table",
}
)";

class ResolutionDataTest : public ::testing::Test {
protected:
    // Writes over the same file and replaces m_data, so a reference returned by an earlier call is
    // no longer valid.
    ScreenResolutionData& Load(const std::string& text) {
        m_data = std::make_unique<ScreenResolutionData>(m_dir.Write("infos/resolutions.lua", text));
        m_data->Load();
        return *m_data;
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<ScreenResolutionData> m_data;
};

TEST_F(ResolutionDataTest, ReadsEachNamedPresetAndDropsEntriesWithoutNameOrSize) {
    ScreenResolutionData& data = Load(kPresets);
    EXPECT_EQ(data.GetRecords().Count(), 4u);
    for (const char* dropped : {"noWidth", "negative"}) EXPECT_EQ(data.FindPreset(dropped), nullptr) << dropped;

    // Asked for as "HD" but stored as "hd": the lookup ignores case and the record keeps the
    // spelling of the file.
    const ScreenResolutionInfo* hd = data.FindPreset("HD");
    ASSERT_NE(hd, nullptr);
    EXPECT_EQ(hd->name, "hd");
    EXPECT_EQ(hd->width, 1366);
    EXPECT_EQ(hd->height, 768);
    EXPECT_TRUE(hd->uiPostCat.ContainsName("wide"));
    EXPECT_TRUE(hd->uiPostCat.ContainsName("hd"));
    // This entry sets no playspace keys, so these are the defaults: offset 0 and scale 1.
    EXPECT_FLOAT_EQ(hd->playspaceOffsetX, 0.0f);
    EXPECT_FLOAT_EQ(hd->playspaceScale, 1.0f);

    const ScreenResolutionInfo* wide = data.FindPreset("wide1360");
    ASSERT_NE(wide, nullptr);
    EXPECT_TRUE(wide->platform.ContainsName("pc"));
    EXPECT_TRUE(wide->platform.ContainsName("mac"));
    EXPECT_FLOAT_EQ(wide->playspaceOffsetX, 0.25f);
    EXPECT_FLOAT_EQ(wide->playspaceOffsetY, -0.5f);
    EXPECT_FLOAT_EQ(wide->playspaceScale, 2.0f);

    // Loading again starts from an empty set.
    Load("Resolutions = { { Name = 'only', Width = 10, Height = 10 } }");
    // Read through m_data, because the object behind data was destroyed by the second Load.
    EXPECT_EQ(m_data->GetRecords().Count(), 1u);
}

TEST_F(ResolutionDataTest, AMissingFileOrTableGivesNoPresets) {
    // The file exists and its entry is valid, but it sits under another table name, so nothing is
    // read.
    EXPECT_EQ(Load("Other = { { Name = 'hd', Width = 1366, Height = 768 } }").GetRecords().Count(), 0u);
    ScreenResolutionData missing(m_dir.File("infos/none.lua"));
    missing.Load();
    EXPECT_EQ(missing.GetRecords().Count(), 0u);
    EXPECT_EQ(missing.FindBest(1366, 768, {}), nullptr);
}

TEST_F(ResolutionDataTest, FindBestPrefersTheClosestRatioThenTheClosestSize) {
    ScreenResolutionData& data = Load(kPresets);
    // 2000 x 1500 is 4:3 like classic and big4x3, so size decides: big4x3 is off by 48 and 36,
    // classic by 976 and 732. With "mac" only wide1360 qualifies, and it wins although hd matches
    // the size exactly. An empty platform text filters nothing, which is how the tablet preset
    // classic can win without naming a platform.
    struct Case {
        int32_t width, height;
        const char* platforms;
        const char* best;  // null: none
    } cases[] = {
        {1366, 768, "", "hd"},                // ratio gap 0 against 0.0078125
        {1360, 768, "", "wide1360"},
        {1024, 768, "", "classic"},           // same ratio as big4x3, closer in size
        {2000, 1500, "", "big4x3"},
        {1366, 768, "tablet", "classic"},     // only the tablet presets qualify
        {1366, 768, "mac", "wide1360"},
        {1366, 768, "console", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.platforms);
        names::HashedNameList platforms;
        platforms.Parse(c.platforms);
        const ScreenResolutionInfo* best = data.FindBest(c.width, c.height, platforms);
        if (!c.best) {
            EXPECT_EQ(best, nullptr);
            continue;
        }
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->name, c.best);
    }
}

TEST_F(ResolutionDataTest, FindLargestFittingTakesTheLargestPresetWithinBothSides) {
    ScreenResolutionData& data = Load(kPresets);
    // The limits are inclusive: 1366 x 768 still admits hd, and one pixel less in width leaves
    // wide1360. The unnamed 640 x 480 entry would fit within 1360 x 767, so the null there also
    // shows that it was dropped.
    struct Case {
        int32_t maxWidth, maxHeight;
        const char* found;  // null: none
    } cases[] = {
        {1366, 768, "hd"},       // hd and wide1360 fit; hd is larger
        {1365, 768, "wide1360"},
        {1360, 767, nullptr},    // every preset is 768 high or more
        {1280, 1024, "classic"},
        {4000, 4000, "big4x3"},  // the entries without name or size are not presets
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxWidth) + "x" + std::to_string(c.maxHeight));
        const ScreenResolutionInfo* found = data.FindLargestFitting(c.maxWidth, c.maxHeight);
        if (!c.found) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name, c.found);
    }
}

}  // namespace
