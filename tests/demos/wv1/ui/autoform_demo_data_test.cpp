// The demo's auto-form bubble and mini timer data as the game reads it: the four bubble
// animations packed from the generated sources carry the merge objects and "fail" and play a
// bubble through to its end; the mini timer sprite set names both looks' pictures, and every
// hand covers its dial so that it turns about the dial's centre.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/script/read_lua.h"
#include "platform/image/image_codec.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/temp_dir.h"
#include "wvh/data/service_tables.h"
#include "wvh/ui/hud/wvh_autoform_bubble.h"

namespace {

const std::string kDemo = WV_DEMO_DATA_DIR;
const char* const kAnimations[] = {"bubbleform_opening", "bubbleform_active", "bubbleform_merging",
                                   "bubbleform_closing"};

// The figure tests' folder with the demo's bubble sources copied in and packed.
class AutoFormDemoData : public vanimtest::FigureTest {
protected:
    void SetUp() override {
        FigureTest::SetUp();
        for (const char* name : kAnimations) {
            const std::string file = std::string("vanim/") + name + ".va1";
            WriteFile(file, testsupport::TempDir::Read(kDemo + "/" + file));
        }
        WriteFile(wvh::WVHItemData::kFileName,
                  "Items = { { Name = 'tea', Sprite = 'tea' }, { Name = 'lemon', Sprite = 'lemon' },\n"
                  "          { Name = 'lemon_tea', Sprite = 'lemon_tea', AutoForm = 'tea, lemon' } }\n");
        wvh::WVHItemData::Instance().Load();
        LoadCache();
    }
};

TEST_F(AutoFormDemoData, TheBubbleAnimationsCarryTheMergeObjects) {
    for (const char* name : kAnimations) {
        SCOPED_TRACE(name);
        bones::VAnimInstance animation;
        ASSERT_TRUE(animation.SetAnimation(name));
        EXPECT_GT(animation.GetDuration(), 0.0f);
        for (const char* object : {"bubble", "mergeitem1", "mergeitem2", "mergeitem3", "mergeitem4", "fail"}) {
            EXPECT_NE(animation.FindObject(names::HashedNameKey(object)), nullptr) << object;
        }
        math::Vec2 min(1e9f, 1e9f), max(-1e9f, -1e9f);
        animation.GetBounds(min, max);
        EXPECT_LT(min.x, max.x);
        EXPECT_LT(min.y, max.y);
    }
}

TEST_F(AutoFormDemoData, ABubbleOpensMergesAndCloses) {
    wvh::WVHAutoFormBubble bubble;
    bubble.Open({"tea"});
    int steps = 0;
    for (; steps < 200 && bubble.GetState() == wvh::WVHAutoFormBubble::kOpening; ++steps) bubble.Tick(1.0f / 30.0f);
    EXPECT_EQ(bubble.GetState(), wvh::WVHAutoFormBubble::kActive);
    bubble.SetState(wvh::WVHAutoFormBubble::kMergeAndClose, {"tea", "lemon", "lemon_tea"});
    for (steps = 0; steps < 200 && !bubble.IsFinished(); ++steps) bubble.Tick(1.0f / 30.0f);
    EXPECT_TRUE(bubble.IsFinished());
    EXPECT_GT(steps, 5) << "merging and closing take a moment";
}

TEST(AutoFormDemoTimers, TheSpriteSetNamesBothLooksAndTheHandsCoverTheirDials) {
    const std::string folder = kDemo + "/";
    // A picture padded to power-of-two sides shows the part its entry's ClipX and ClipY leave.
    struct Entry {
        std::string file;
        int32_t clipX = 0, clipY = 0;
    };
    std::map<std::string, Entry> entries;
    script::ReadLua reader;
    ASSERT_TRUE(reader.Open(folder + "ui_img/minitimer/sprites.lua"));
    ASSERT_TRUE(reader.BeginTable("Sprites"));
    if (reader.StartTableIteration(0)) {
        do {
            std::string name;
            Entry entry;
            reader.ReadString("Name", name, "");
            reader.ReadString("ImageFile", entry.file, "");
            reader.ReadInt("ClipX", entry.clipX, 0);
            reader.ReadInt("ClipY", entry.clipY, 0);
            entries[name] = entry;
        } while (reader.NextTableElement());
        reader.EndTableIteration();
    }
    reader.EndTable();

    // The shown width and height of each picture.
    std::map<std::string, std::pair<int64_t, int64_t>> shown;
    for (const char* name : {"minitimer_empty", "minitimer_full", "minitimer_hand", "timer2_empty", "timer2_hand"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(entries.count(name), 1u);
        const Entry& entry = entries[name];
        const std::string bytes = testsupport::TempDir::Read(folder + entry.file);
        img::DecodedImage image;
        ASSERT_EQ(img::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image),
                  img::Status::Ok);
        ASSERT_FALSE(image.surfaces.empty());
        shown[name] = {int64_t{image.surfaces.front().width} - entry.clipX,
                       int64_t{image.surfaces.front().height} - entry.clipY};
        EXPECT_GT(shown[name].first, 0);
        EXPECT_GT(shown[name].second, 0);
    }
    for (const auto& [dial, other] :
         std::vector<std::pair<std::string, std::string>>{{"minitimer_empty", "minitimer_full"},
                                                          {"minitimer_empty", "minitimer_hand"},
                                                          {"timer2_empty", "timer2_hand"}}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(shown[other], shown[dial]);
    }
}

}  // namespace
