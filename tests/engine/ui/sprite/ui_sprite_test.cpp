// UI sprites: pictures from files and from the registry, deferred loading, use counts,
// copies, frame animation and sizes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/ui/sprite/sprite_instance.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/log_capture.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace {

using spritetest::SpriteTest;
using ui::SpriteInstance;
using ui::SpriteSet;
using ui::UISprite;

// The two pictures differ in size, so a size or inset shows which of them a sprite took. The
// fixture is also used under the aliases UISpriteImage and UISpriteAnimation, which gives the
// tests separate suite names in gtest without repeating the set-up.
class UISpriteTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        Gfx().AddPicture("pics/first.png", 100, 50);
        Gfx().AddPicture("pics/other.png", 20, 10);
    }
    // Registers Lua entries given as the elements of "Sprites".
    void AddSprites(const std::string& elements) {
        // The elements are pasted into a Lua table, so they have to be complete entries separated
        // by commas. The file must be written before AddSet reads it.
        WriteFile("set.lua", "Sprites = {\n" + elements + "\n}\n");
        SpriteSet::GetInstance().AddSet("set.lua", false);
    }
};

using UISpriteImage = UISpriteTest;

TEST_F(UISpriteImage, FileSetsPictureInsetAndNaturalSize) {
    UISprite sprite;
    sprite.SetImage("pics/first.png");
    ASSERT_NE(sprite.GetImage(), nullptr);
    EXPECT_TRUE(sprite.IsOwnImage());
    EXPECT_EQ(sprite.GetName(), "pics/first.png");
    EXPECT_EQ(sprite.GetImageName(), "pics/first.png");
    // The inset is half a texel, 0.5 / 100 and 0.5 / 50, and is stored when the picture is loaded.
    EXPECT_FLOAT_EQ(sprite.GetTexelInset().x, 0.005f);
    EXPECT_FLOAT_EQ(sprite.GetTexelInset().y, 0.01f);
    math::Vec2 size;
    // The natural size is the picture's 100 x 50 pixels times the scale of 2, given as a fraction
    // of the screen.
    sprite.GetSize(size, 2.0f);
    EXPECT_FLOAT_EQ(size.x, Px(200));
    EXPECT_FLOAT_EQ(size.y, Py(100));
}

TEST_F(UISpriteImage, NamesThatAreNotFileNamesReleaseAndKeepTheOldName) {
    // Each name misses the form of a file name in its own way: no dot at all, an extension of two
    // letters, too short, nothing before the dot, an extension of four letters. What counts is a
    // dot and three letters at the end with at least one character before them.
    const char* names[] = {"abcd", "pics/x.pn", "pic", ".png", "pics/x.jpeg"};
    for (const char* name : names) {
        UISprite sprite;
        sprite.SetImage("pics/first.png");
        // Clearing the record drops the request for the first picture, so an empty list shows that
        // the second name was never tried as a file.
        Gfx().ClearRecord();
        testsupport::LogCapture log;
        sprite.SetImage(name);
        EXPECT_EQ(sprite.GetImage(), nullptr) << name;
        EXPECT_EQ(sprite.GetName(), "pics/first.png") << name;
        EXPECT_TRUE(Gfx().RequestedNames().empty()) << name;
        EXPECT_TRUE(log.Entries().empty()) << name << ": released silently";
    }
    UISprite shortest;
    // No such picture was added; the test only needs the request, which shows that the name passed
    // as a file name.
    shortest.SetImage("a.bmp");
    EXPECT_EQ(Gfx().RequestedNames().back(), "a.bmp") << "five characters with an extension is a file name";
}

TEST_F(UISpriteImage, FailedLoadReleasesAndLogs) {
    UISprite sprite;
    sprite.SetImage("pics/first.png");
    // The capture starts after the good load, so the one entry expected below belongs to the
    // failed one. The sprite loses its picture yet keeps the name of the last one that loaded.
    testsupport::LogCapture log;
    sprite.SetImage("pics/none.png");
    EXPECT_EQ(sprite.GetImage(), nullptr);
    EXPECT_EQ(sprite.GetName(), "pics/first.png");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, util::MSG_ERROR);
    EXPECT_TRUE(log.Contains("Unable to load image pics/none.png into the UI sprite")) << log.Text();
}

TEST_F(UISpriteImage, EmptyNameEmptiesTheSprite) {
    UISprite sprite;
    sprite.SetImage("pics/first.png");
    // Unlike a malformed name, an empty one clears the stored name too.
    sprite.SetImage("");
    EXPECT_EQ(sprite.GetImage(), nullptr);
    EXPECT_EQ(sprite.GetName(), "");
    EXPECT_FALSE(sprite.IsOwnImage());
    EXPECT_FALSE(sprite.SetImageUV("", {0, 0}, {1, 1}, false));
}

TEST_F(UISpriteImage, DeferredLoadHappensOnTheFirstTick) {
    UISprite sprite;
    // While the static flag is set, SetImage only stores the name. It is cleared again before
    // Tick, which then finds a name without a picture and loads it.
    UISprite::s_DeferImageLoad = true;
    sprite.SetImage("pics/first.png");
    EXPECT_EQ(sprite.GetImage(), nullptr);
    EXPECT_EQ(sprite.GetName(), "pics/first.png");
    EXPECT_TRUE(Gfx().RequestedNames().empty());
    UISprite::s_DeferImageLoad = false;
    // Tick returns false here although it has just loaded the picture, so the result must not be
    // read as a failed load.
    EXPECT_FALSE(sprite.Tick(0.1f));
    ASSERT_NE(sprite.GetImage(), nullptr);
    EXPECT_EQ(Gfx().RequestedNames(), std::vector<std::string>{"pics/first.png"});
}

TEST_F(UISpriteImage, DeferredRegistryEntryLoadsOnTheFirstTick) {
    // Loading on demand is switched on before the entries are registered. Registry names have a
    // deferral flag of their own, separate from the one for files.
    SpriteSet::GetInstance().SetLoadOnDemand(true);
    AddSprites(R"({ Name = "hero", ImageFile = "pics/first.png", SpriteC = 1 })");
    UISprite sprite;
    UISprite::s_DeferSetLoad = true;
    sprite.SetImage("hero");
    EXPECT_EQ(sprite.GetImage(), nullptr);
    UISprite::s_DeferSetLoad = false;
    // A step of zero is enough, as the pending load does not depend on time passing. The sprite
    // then shows the registry's picture itself, not a handle of its own.
    sprite.Tick(0.0f);
    ASSERT_NE(sprite.GetImage(), nullptr);
    EXPECT_EQ(sprite.GetImage(), SpriteSet::GetInstance().GetSprite("hero")->GetImage());
}

// The order inside SetImageUV matters: the draw size is taken while the coordinates still span the
// whole picture, giving 100 x 50, and only then is the span halved. GetSize, asked afterwards,
// gives 50 pixels of width. The call also replaces the draw size set before and resets point
// sampling, and its last argument sets additive blending.
TEST_F(UISpriteImage, SetImageUVTakesTheNaturalSizeBeforeTheNewUVs) {
    UISprite sprite;
    sprite.SetRect({0.1f, 0.1f}, {0.5f, 0.5f}, 0.0f, 0xFFFFFFFF);
    sprite.SetPointSampling(true);
    ASSERT_TRUE(sprite.SetImageUV("pics/first.png", {0.0f, 0.0f}, {0.5f, 0.5f}, true));
    EXPECT_FLOAT_EQ(sprite.GetDrawSize().x, Px(100));
    EXPECT_FLOAT_EQ(sprite.GetDrawSize().y, Py(50));
    EXPECT_FLOAT_EQ(sprite.GetUV2().x, 0.5f);
    EXPECT_TRUE(sprite.IsAdditive());
    EXPECT_FALSE(sprite.IsPointSampling());
    math::Vec2 natural;
    sprite.GetSize(natural, 1.0f);
    EXPECT_FLOAT_EQ(natural.x, Px(50)) << "the natural size follows the UVs";
}

TEST_F(UISpriteImage, BaseNamePrefersTheRegistry) {
    AddSprites(R"({ Name = "hero", ImageFile = "pics/other.png", SpriteC = 1 })");
    UISprite sprite;
    // The folder and the extension are dropped and the rest, hero, is looked up in the registry.
    // No picture exists under the full path, so success can only come from the entry. A base name
    // the registry does not know falls back to the file.
    EXPECT_TRUE(sprite.SetImageByBaseName("ui/art/hero.png", false, false));
    EXPECT_NE(sprite.GetSpriteInstance(), nullptr);
    UISprite file;
    EXPECT_TRUE(file.SetImageByBaseName("pics/first.png", false, false));
    EXPECT_EQ(file.GetSpriteInstance(), nullptr);
    EXPECT_EQ(file.GetName(), "pics/first.png");
    UISprite missing;
    EXPECT_FALSE(missing.SetImageByBaseName("pics/none.png", false, false));
}

TEST_F(UISpriteImage, RegistryEntriesCountTheirSprites) {
    AddSprites(R"(
        { Name = "a", ImageFile = "pics/first.png", SpriteC = 1, ClipX = 4 },
        { Name = "b", ImageFile = "pics/other.png", SpriteC = 1 },
    )");
    SpriteInstance* a = SpriteSet::GetInstance().GetSprite("a");
    SpriteInstance* b = SpriteSet::GetInstance().GetSprite("b");
    {
        // The block ends the sprites' lives before the last check, so their destructors have to
        // give up their uses.
        UISprite one;
        one.SetImage("a");
        EXPECT_EQ(one.GetImage(), a->GetImage());
        EXPECT_EQ(one.GetTexelInset().x, a->texelInset.x);
        EXPECT_FALSE(one.IsOwnImage());
        UISprite two = one;
        EXPECT_EQ(a->useCount, 2) << "a copy is one more user";
        two.SetImage("a");
        EXPECT_EQ(a->useCount, 2) << "setting the same entry again";
        two.SetImage("b");
        EXPECT_EQ(a->useCount, 1) << "moving to another entry lets the first go";
        EXPECT_EQ(b->useCount, 1);
        // Changing to a picture file also gives up the registry entry.
        two.SetImage("pics/first.png");
        EXPECT_EQ(b->useCount, 0);
        // Assignment first matters for the old target: it stops using entry a, whose last user it
        // was, and then opens its own handle to the file.
        one = two;
        EXPECT_EQ(a->useCount, 0);
        EXPECT_TRUE(one.IsOwnImage());
        EXPECT_NE(one.GetImage(), two.GetImage()) << "each file sprite holds its own handle";
        // Both sprites move to b, so FreeUnused runs while b has two users and a has none. Only b
        // is read after this point.
        one.SetImage("b");
        two.SetImage("b");
        SpriteSet::GetInstance().FreeUnused(false);
    }
    EXPECT_EQ(b->useCount, 0) << "destroyed sprites are no users";
}

TEST_F(UISpriteImage, LocalizedEntryPicksUpTheNewPictureWithoutDangling) {
    // The file on disk is empty; the size a sprite sees comes from AddPicture. The widths of 8 and
    // 16 tell which language was picked.
    WriteFile("german/flag.png", "");
    Gfx().AddPicture("english/flag.png", 8, 8);
    Gfx().AddPicture("german/flag.png", 16, 16);
    AddSprites(R"({ Name = "flag", ImageFile = "flag.png", SpriteC = 1, Localized = true })");
    UISprite sprite;
    sprite.SetImage("flag");
    sprite.SetRect({0, 0}, {0.1f, 0.1f}, 0, 0xFFFFFFFF);
    EXPECT_TRUE(sprite.IsLocalized());
    ASSERT_NE(sprite.GetImage(), nullptr);

    // The language folder changes first, then the old picture is dropped, and the next Tick
    // fetches the new one. In between the sprite has to report no picture and refuse to draw, or
    // it would be using one that is gone.
    SpriteSet::GetInstance().SetLanguageFolder("german");
    SpriteSet::GetInstance().DropLocalizedImages(*sprite.GetSpriteInstance());
    EXPECT_EQ(sprite.GetImage(), nullptr) << "the dropped picture is not shown";
    EXPECT_FALSE(sprite.Draw());
    sprite.Tick(0.0f);
    ASSERT_NE(sprite.GetImage(), nullptr);
    EXPECT_EQ(sprite.GetImage()->GetWidth(), 16u);
}

// ---- frames and animation ----

class SpriteFrames : public ::testing::Test {
protected:
    // Four frames in a 2 x 2 grid at 10 frames per second, so each cell spans 0.5 x 0.5. The entry
    // needs neither a picture nor the registry, because frame rectangles are computed from its
    // fields alone.
    SpriteInstance entry;
    void SetUp() override {
        entry.frameCount = 4;
        entry.frameRate = 10;
        entry.gridU = 2;
        entry.gridV = 2;
    }
};

TEST_F(SpriteFrames, FrameRectanglesFollowTheGridOrder) {
    struct Case {
        uint32_t flags;
        float time;
        math::Vec2 uv1;
    };
    // The frame is the whole part of time times rate, wrapped by the count: 0.25 * 10 gives frame
    // 2, the first cell of the second row. Column order walks down before it walks across, so
    // frame 1 sits at (0, 0.5). In reverse, time 0 starts at the last cell.
    const Case cases[] = {
        {0, 0.0f, {0.0f, 0.0f}},
        {0, 0.1f, {0.5f, 0.0f}},
        {0, 0.25f, {0.0f, 0.5f}},
        {0, 0.45f, {0.0f, 0.0f}},  // frame 4 wraps to 0
        {SpriteInstance::kColumnOrder, 0.1f, {0.0f, 0.5f}},
        {SpriteInstance::kColumnOrder, 0.2f, {0.5f, 0.0f}},
        {SpriteInstance::kReverseAnim, 0.0f, {0.5f, 0.5f}},
        {SpriteInstance::kReverseAnim, 0.1f, {0.0f, 0.5f}},
        {SpriteInstance::kReverseAnim, 0.2f, {0.5f, 0.0f}},
        {SpriteInstance::kReverseAnim, 0.3f, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        entry.flags = c.flags;
        math::Vec2 uv1;
        math::Vec2 uv2;
        entry.GetFrameUV(c.time, uv1, uv2);
        EXPECT_FLOAT_EQ(uv1.x, c.uv1.x) << c.flags << " at " << c.time;
        EXPECT_FLOAT_EQ(uv1.y, c.uv1.y) << c.flags << " at " << c.time;
        EXPECT_FLOAT_EQ(uv2.x - uv1.x, 0.5f);
        EXPECT_FLOAT_EQ(uv2.y - uv1.y, 0.5f);
    }
}

TEST_F(SpriteFrames, FlipsMirrorEachFrameAndASingleFrameIsTheWholeCut) {
    // Frame 1 covers u from 0.5 to 1 and v from 0 to 0.5. A flip swaps the two ends of the span,
    // so u runs from 1 to 0.5 and v from 0.5 to 0.
    entry.flags = SpriteInstance::kFlipU | SpriteInstance::kFlipV;
    math::Vec2 uv1;
    math::Vec2 uv2;
    entry.GetFrameUV(0.1f, uv1, uv2);
    EXPECT_FLOAT_EQ(uv1.x, 1.0f);
    EXPECT_FLOAT_EQ(uv2.x, 0.5f);
    EXPECT_FLOAT_EQ(uv1.y, 0.5f);
    EXPECT_FLOAT_EQ(uv2.y, 0.0f);

    // The flip flags and the 2 x 2 grid are still set, yet the second corner comes back exactly as
    // stored: with one frame neither is applied, and the time has no effect.
    entry.frameCount = 1;
    entry.uv2 = {0.75f, 0.5f};
    entry.GetFrameUV(3.0f, uv1, uv2);
    EXPECT_FLOAT_EQ(uv2.x, 0.75f);
    EXPECT_FLOAT_EQ(uv2.y, 0.5f);
}

TEST_F(SpriteFrames, DurationFallsBackToTheFrameCount) {
    EXPECT_FLOAT_EQ(entry.GetDuration(), 0.4f);
    // A rate of zero cannot be divided by, so the count itself becomes the length: 4 seconds
    // instead of 4 / 10.
    entry.frameRate = 0;
    EXPECT_FLOAT_EQ(entry.GetDuration(), 4.0f);
}

using UISpriteAnimation = UISpriteTest;

// 4 frames at 8 frames per second: half a second a cycle, in steps a float adds exactly.
TEST_F(UISpriteAnimation, LoopingSpriteEndsACycleEveryDuration) {
    // FrameTime is a rate and not a duration: 8 means frames per second, so four frames last 0.5
    // seconds.
    AddSprites(R"({ Name = "walk", ImageFile = "pics/first.png", SpriteC = 4, FrameTime = 8, GridU = 2, GridV = 2 })");
    UISprite sprite;
    sprite.SetImage("walk");
    EXPECT_FLOAT_EQ(sprite.GetAnimLength(), 0.5f);
    std::vector<int> ends;
    std::vector<int32_t> frames;
    for (int step = 1; step <= 12; ++step) {
        // The frame is noted before the step, so the list starts with frame 0 at time 0. Tick
        // returns false on the step that completes a cycle, here every fourth one, and true in
        // between.
        frames.push_back(sprite.GetFrame());
        if (!sprite.Tick(0.125f)) ends.push_back(step);
    }
    EXPECT_EQ(ends, (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(sprite.GetCycles(), 3u);
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}));
}

TEST_F(UISpriteAnimation, OneShotSpriteHoldsItsLastFrame) {
    AddSprites(R"({ Name = "once", ImageFile = "pics/first.png", SpriteC = 4, FrameTime = 8, GridU = 4 })");
    UISprite sprite;
    sprite.SetImage("once");
    // Without looping the end is reported once, at step 4; later ticks return true again and the
    // cycle count stays at 1.
    sprite.SetLooping(false);
    std::vector<int> ends;
    for (int step = 1; step <= 8; ++step) {
        if (!sprite.Tick(0.125f)) ends.push_back(step);
    }
    EXPECT_EQ(ends, std::vector<int>{4});
    EXPECT_EQ(sprite.GetCycles(), 1u);
    EXPECT_EQ(sprite.GetFrame(), 3);
    // One more step, well past the end, shows that the coordinates stay put. With four cells in
    // one row the last frame starts at 3 / 4.
    sprite.Tick(0.125f);
    EXPECT_FLOAT_EQ(sprite.GetUV1().x, 0.75f) << "the last frame is shown";
}

TEST_F(UISpriteAnimation, PausedSpriteStandsStill) {
    AddSprites(R"({ Name = "walk", ImageFile = "pics/first.png", SpriteC = 4, FrameTime = 8, GridU = 4 })");
    UISprite sprite;
    sprite.SetImage("walk");
    sprite.SetPaused(true);
    // Ten steps add up to 1.25 seconds, more than two cycles of this animation, so any time
    // counted while paused would show as an ended cycle. After resuming, one step leads to frame
    // 1, so the paused time is not made up.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(sprite.Tick(0.125f));
    EXPECT_EQ(sprite.GetFrame(), 0);
    sprite.SetPaused(false);
    sprite.Tick(0.125f);
    EXPECT_EQ(sprite.GetFrame(), 1);
}

TEST_F(UISpriteAnimation, FrameSizeIsOneCellOfTheCut) {
    // ClipX takes 20 pixels off the width before the grid divides it. The height is not cut, so a
    // cell is 50 / 2 = 25 pixels high.
    AddSprites(R"({ Name = "walk", ImageFile = "pics/first.png", SpriteC = 4, GridU = 2, GridV = 2, ClipX = 20 })");
    UISprite sprite;
    sprite.SetImage("walk");
    math::Vec2 size;
    sprite.GetSize(size, 1.0f);
    EXPECT_FLOAT_EQ(size.x, Px(40)) << "(100 - 20) / 2 pixels";
    EXPECT_FLOAT_EQ(size.y, Py(25));
}

TEST(ColorSetAlpha, ReplacesOnlyTheAlphaByte) {
    // 0.5 * 255 is 127.5 and is cut down to 127, which is 0x7F. The old alpha of 0x80 has no
    // influence; it is replaced and not scaled.
    EXPECT_EQ(ui::ColorSetAlpha(0x80123456u, 0.5f), 0x7F123456u);
    EXPECT_EQ(ui::ColorSetAlpha(0x00ABCDEFu, 1.0f), 0xFFABCDEFu);
    EXPECT_EQ(ui::ColorSetAlpha(0xFFABCDEFu, 0.0f), 0x00ABCDEFu);
}

}  // namespace
