// The sprite registry: Lua sprite-set files, localized pictures and binary sprite-set files.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/ui/sprite/sprite_instance.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/sprite_set_binary.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/log_capture.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace sprite_set_test {

using spritetest::SpriteTest;
using ui::SpriteInstance;
using ui::SpriteSet;

// Fills the sprite registry from Lua sets and from binary files, then checks the entries, the
// pictures they asked for and the messages logged. A typical test registers pictures with the
// recording graphics, writes a set file, loads it and looks entries up by name. The registry is a
// single shared object that keeps the first entry of a name, so loops that reuse a name clear it
// before each round. Log captures are opened before the call whose messages they count. The binary
// tests build their files byte by byte with the small writers further down.
SpriteSet& Registry() { return SpriteSet::GetInstance(); }

// The elements bring their own braces and commas; this adds the Sprites table around them.
std::string SpritesFile(const std::string& elements) { return "Sprites = {\n" + elements + "\n}\n"; }

// Counts entries that match in both level and text, so a message logged at the wrong level is not
// counted. The fragment may sit anywhere in the text.
int LevelCount(const testsupport::LogCapture& log, int32_t level, const std::string& fragment) {
    int count = 0;
    for (const auto& entry : log.Entries()) {
        if (entry.level == level && entry.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

using SpriteSetLua = SpriteTest;

TEST_F(SpriteSetLua, ReadsEntriesWithTheirFlags) {
    Gfx().AddPicture("pics/hero.png", 64, 32);
    // The negative SpriteC and FrameTime are read back as 4 frames and a rate of 12. Width and
    // Height differ on purpose from the 64 by 32 picture, to tell the file's values from the
    // picture's.
    WriteFile("sprites.lua", SpritesFile(R"(
        { Name = "Hero", ImageFile = "pics/hero.png", SpriteC = -4, FrameTime = -12, GridU = 1, GridV = 4,
          FlipU = true, ClipX = 8, ClipY = 0, Force = true, ReverseAnim = true, ForceMipmap = true,
          Width = 70, Height = 20 },
        { Name = "plain", ImageFile = "pics/hero.png", SpriteC = 1 },
    )"));
    Registry().AddSet("sprites.lua", true);

    ASSERT_EQ(Registry().GetCount(), 2u);
    SpriteInstance* hero = Registry().GetSprite("HERO");
    ASSERT_NE(hero, nullptr) << "names ignore case";
    ASSERT_NE(hero->GetImage(), nullptr);
    EXPECT_EQ(hero->frameCount, 4);
    EXPECT_EQ(hero->frameRate, 12);
    EXPECT_EQ(hero->gridU, 1);
    EXPECT_EQ(hero->gridV, 4);
    EXPECT_EQ(hero->clipX, 8);
    // kColumnOrder has no key of its own in the entry: it comes from a negative value, and the
    // grid test below shows SpriteC = -6 laid out as a column. kUnclipped is absent because ClipX
    // is 8.
    const uint32_t expected = SpriteInstance::kForce | SpriteInstance::kFlipU | SpriteInstance::kColumnOrder |
                              SpriteInstance::kReverseAnim | SpriteInstance::kForceMipmap;
    EXPECT_EQ(hero->flags, expected);
    EXPECT_EQ(hero->width, 70) << "the file's Width and Height keys are kept";
    EXPECT_EQ(hero->height, 20);
    EXPECT_EQ(hero->fileIndex, 0);
    // (64 - 8) / 64 = 0.875. ClipY is 0, so the bottom edge stays at 1.
    EXPECT_FLOAT_EQ(hero->uv2.x, 56.0f / 64.0f) << "ClipX cuts the right edge";
    EXPECT_FLOAT_EQ(hero->uv2.y, 1.0f);
    // The inset is half a texel on each axis, so it depends on the picture's size: 0.5 / 64 across
    // and 0.5 / 32 down.
    EXPECT_FLOAT_EQ(hero->texelInset.x, 0.5f / 64.0f);
    EXPECT_FLOAT_EQ(hero->texelInset.y, 0.5f / 32.0f);

    SpriteInstance* plain = Registry().GetSprite("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->frameRate, 10) << "FrameTime defaults to 10";
    EXPECT_EQ(plain->flags, SpriteInstance::kUnclipped) << "no clip on either edge";
    // The file is listed because it was added with the flag that remembers it.
    EXPECT_EQ(Registry().GetFiles(), std::vector<std::string>{"sprites.lua"});
}

TEST_F(SpriteSetLua, CorrectsGridsToTheFrameCount) {
    struct Case {
        const char* element;
        int32_t frames, gridU, gridV;
        bool gridError;
    };
    // Five frames do not fit the four cells of a 2 by 2 grid, so the count drops to 4 and an error
    // is logged. With no grid given, 6 frames make a row of 6 by 1 and -6 a column of 1 by 6.
    // Three frames in a row of four cells are fine: a spare cell is no error.
    const Case cases[] = {
        {"SpriteC = 5, GridU = 2, GridV = 2", 4, 2, 2, true},
        {"SpriteC = 6", 6, 6, 1, false},
        {"SpriteC = -6", 6, 1, 6, false},
        {"SpriteC = 4, GridU = 2, GridV = 2", 4, 2, 2, false},
        {"SpriteC = 3, GridU = 4", 3, 4, 1, false},
    };
    Gfx().AddPicture("pics/strip.png", 64, 64);
    for (const Case& c : cases) {
        // Each case defines the sprite "s" again; without the clear the first case's entry would
        // stay and be checked every time.
        Registry().Clear();
        WriteFile("grid.lua", SpritesFile(std::string("{ Name = \"s\", ImageFile = \"pics/strip.png\", ") + c.element +
                                          " }"));
        testsupport::LogCapture log;
        Registry().AddSet("grid.lua", false);
        const SpriteInstance* entry = Registry().GetSprite("s");
        ASSERT_NE(entry, nullptr) << c.element;
        EXPECT_EQ(entry->frameCount, c.frames) << c.element;
        EXPECT_EQ(entry->gridU, c.gridU) << c.element;
        EXPECT_EQ(entry->gridV, c.gridV) << c.element;
        EXPECT_EQ(LevelCount(log, util::MSG_BADDATA, "Error: pics/strip.png SpriteC or GridU/GridV are incorrect!"),
                  c.gridError ? 1 : 0)
            << c.element;
    }
}

TEST_F(SpriteSetLua, ChecksClipsAgainstThePicture) {
    struct Case {
        uint32_t width, height;
        int32_t clipX, clipY;
        int32_t level;  // -1: nothing logged
        const char* message;
        int32_t keptX, keptY;
    };
    // A clip as large as the picture or below zero is reset to 0. One above half the size, such as
    // 20 of 32, is kept but draws a warning, except on the square sheet. A clip of 4 on both axes
    // passes quietly.
    const Case cases[] = {
        {32, 16, 32, 0, util::MSG_ERROR, "Error: pics/c.png ClipX equal to or more than width!", 0, 0},
        {32, 16, 20, 0, util::MSG_WARNING,
         "Warning: pics/c.png ClipX more than half image width, could have cropped further!", 20, 0},
        {32, 32, 20, 0, -1, "", 20, 0},  // a square sheet not cut on its other axis
        {32, 16, -3, 0, util::MSG_BADDATA, "Error: pics/c.png ClipX is negative!", 0, 0},
        {32, 16, 0, 16, util::MSG_ERROR, "Error: pics/c.png ClipY equal to or more than height!", 0, 0},
        {16, 32, 0, 20, util::MSG_WARNING,
         "Warning: pics/c.png ClipY more than half image height, could have cropped further!", 0, 20},
        {32, 16, 0, -1, util::MSG_BADDATA, "Error: pics/c.png ClipY is negative!", 0, 0},
        {32, 16, 4, 4, -1, "", 4, 4},
    };
    for (const Case& c : cases) {
        Registry().Clear();
        // The picture is registered anew for each case because its size changes while its name
        // stays the same.
        Gfx().AddPicture("pics/c.png", c.width, c.height);
        WriteFile("clip.lua", SpritesFile("{ Name = \"c\", ImageFile = \"pics/c.png\", SpriteC = 1, ClipX = " +
                                          std::to_string(c.clipX) + ", ClipY = " + std::to_string(c.clipY) + " }"));
        testsupport::LogCapture log;
        Registry().AddSet("clip.lua", false);
        const SpriteInstance* entry = Registry().GetSprite("c");
        ASSERT_NE(entry, nullptr) << c.clipX << "," << c.clipY;
        EXPECT_EQ(entry->clipX, c.keptX) << c.clipX << "," << c.clipY;
        EXPECT_EQ(entry->clipY, c.keptY) << c.clipX << "," << c.clipY;
        if (c.level >= 0) {
            EXPECT_EQ(LevelCount(log, c.level, c.message), 1) << log.Text();
        } else {
            // Looks for the bare word, so a clip message of another level or wording fails the
            // case too.
            EXPECT_FALSE(log.Contains("Clip")) << log.Text();
        }
    }
}

TEST_F(SpriteSetLua, SkipsDuplicatesIncompleteAndMissingEntries) {
    Gfx().AddPicture("pics/a.png", 8, 8);
    Gfx().AddPicture("pics/b.png", 8, 8);
    // Eight elements, of which two are kept. The second clashes with the first because names
    // ignore case; the others lack a count, a name, a file, a table or a picture.
    WriteFile("set.lua", SpritesFile(R"(
        { Name = "a", ImageFile = "pics/a.png", SpriteC = 1 },
        { Name = "A", ImageFile = "pics/b.png", SpriteC = 1 },
        { Name = "nocount", ImageFile = "pics/a.png" },
        { Name = "", ImageFile = "pics/a.png", SpriteC = 1 },
        { Name = "nofile", SpriteC = 1 },
        "not a table",
        { Name = "gone", ImageFile = "pics/gone.png", SpriteC = 1 },
        { Name = "flag", ImageFile = "pics/flag.png", SpriteC = 1, Localized = true },
    )"));
    testsupport::LogCapture log;
    Registry().AddSet("set.lua", false);

    EXPECT_EQ(Registry().GetSprite("a")->GetImageFile(), "pics/a.png") << "the first of a name stays";
    EXPECT_EQ(LevelCount(log, util::MSG_WARNING, "Duplicate sprite found A(pics/b.png). Already exists as (pics/a.png"),
              1);
    EXPECT_EQ(Registry().GetSprite("nocount"), nullptr);
    EXPECT_EQ(Registry().GetSprite("nofile"), nullptr);
    EXPECT_EQ(Registry().GetSprite("gone"), nullptr);
    EXPECT_EQ(LevelCount(log, util::MSG_ERROR, "Missing Sprite gone : pics/gone.png"), 1);
    const SpriteInstance* flag = Registry().GetSprite("flag");
    ASSERT_NE(flag, nullptr) << "a localized entry is kept without its picture";
    // The entry remembers that its picture could not be loaded, which a later language change can
    // undo.
    EXPECT_TRUE(flag->Has(SpriteInstance::kLoadFailed));
    // Just "a" and "flag" remain. The count also covers the element with the empty name and the
    // plain string, which have no lookup of their own here.
    EXPECT_EQ(Registry().GetCount(), 2u);
}

TEST_F(SpriteSetLua, RememberedFileIsReadOnce) {
    Gfx().AddPicture("pics/a.png", 8, 8);
    WriteFile("set.lua", SpritesFile(R"({ Name = "a", ImageFile = "pics/a.png", SpriteC = 1 })"));
    // The second argument asks the registry to remember the file, and a remembered file is skipped
    // when it is added again with the same flag.
    Registry().AddSet("set.lua", true);
    {
        // The inner block ends this capture before the next one starts, so the duplicate message
        // is looked for in a fresh log.
        testsupport::LogCapture log;
        Registry().AddSet("set.lua", true);
        EXPECT_EQ(LevelCount(log, util::MSG_COMMENT, "Sprite set already loaded, ignoring: set.lua"), 1);
        EXPECT_FALSE(log.Contains("Duplicate sprite found"));
    }
    testsupport::LogCapture log;
    // Without the flag the file is read although it is remembered. Its sprite then meets the
    // existing entry, and the list of files does not grow.
    Registry().AddSet("set.lua", false);
    EXPECT_TRUE(log.Contains("Duplicate sprite found a(pics/a.png)")) << "read again without the flag";
    EXPECT_EQ(Registry().GetFiles().size(), 1u);

    // Clearing has to forget the remembered files as well as the entries; otherwise the next call
    // would skip the file and leave the registry empty.
    Registry().Clear();
    Registry().AddSet("set.lua", true);
    EXPECT_NE(Registry().GetSprite("a"), nullptr) << "a cleared registry reads a remembered file again";
}

TEST_F(SpriteSetLua, UnreadableFileIsLogged) {
    // The table is never closed, so the Lua text does not parse. The absent file takes the other
    // way to fail and ends in the same message.
    WriteFile("broken.lua", "Sprites = {");
    for (const char* file : {"absent.lua", "broken.lua"}) {
        testsupport::LogCapture log;
        Registry().AddSet(file, true);
        EXPECT_EQ(LevelCount(log, util::MSG_ERROR, std::string("Unable to load Sprite set ") + file + "!"), 1) << file;
    }
    // Both files were added with the remembering flag, yet a failed read is not remembered.
    EXPECT_TRUE(Registry().GetFiles().empty());
    EXPECT_EQ(Registry().GetCount(), 0u);
}

TEST_F(SpriteSetLua, LongNamesKeepTheirLastCharacters) {
    // 70 characters, of which the last 63 are kept. The different letter at the front shows which
    // end was cut; the binary reader below cuts the other end.
    const std::string name = std::string(7, 'x') + std::string(63, 'n');
    Gfx().AddPicture("pics/a.png", 8, 8);
    WriteFile("set.lua", SpritesFile("{ Name = \"" + name + "\", ImageFile = \"pics/a.png\", SpriteC = 1 }"));
    Registry().AddSet("set.lua", false);
    ASSERT_EQ(Registry().GetCount(), 1u);
    EXPECT_EQ(Registry().GetAt(0)->GetName(), std::string(63, 'n'));
}

TEST_F(SpriteSetLua, LoadOnDemandWaitsForFirstUse) {
    Gfx().AddPicture("pics/a.png", 8, 8);
    Gfx().AddPicture("pics/f.png", 8, 8);
    int progress = 0;
    static int* s_progress = nullptr;
    // The callback captures nothing, so it reaches the local counter through a static pointer,
    // which is set anew on each run.
    s_progress = &progress;
    Registry().SetLoadProgressCallback([] { ++*s_progress; });
    // Set before the file is added, since it changes what adding does: entries are registered, but
    // their pictures wait unless Force is set.
    Registry().SetLoadOnDemand(true);
    WriteFile("set.lua", SpritesFile(R"(
        { Name = "lazy", ImageFile = "pics/a.png", SpriteC = 1 },
        { Name = "forced", ImageFile = "pics/f.png", SpriteC = 1, Force = true },
    )"));
    Registry().AddSet("set.lua", false);

    EXPECT_EQ(Gfx().RequestedNames(), std::vector<std::string>{"pics/f.png"}) << "only the forced entry loads";
    // Two entries were read and one picture was loaded, so the callback counts loads and not
    // entries.
    EXPECT_EQ(progress, 1);
    // GetSprite just looks the entry up, while GetSpriteLoaded below also fetches its picture.
    EXPECT_EQ(Registry().GetSprite("lazy")->GetImage(), nullptr);
    SpriteInstance* lazy = Registry().GetSpriteLoaded("lazy");
    ASSERT_NE(lazy, nullptr);
    EXPECT_NE(lazy->GetImage(), nullptr);
}

// A sprite may outlive the registry's clearing (a panel kept by a long-lived object): the
// entry it shows leaves the registry but stays alive for it until a later Clear finds it
// unused.
TEST_F(SpriteSetLua, ClearKeepsTheEntriesSpritesStillShow) {
    Gfx().AddPicture("pics/a.png", 8, 8);
    WriteFile("set.lua", SpritesFile(R"(
        { Name = "shown", ImageFile = "pics/a.png", SpriteC = 1 },
        { Name = "unused", ImageFile = "pics/a.png", SpriteC = 1 },
    )"));
    Registry().AddSet("set.lua", false);
    // Held by a pointer so that the test can end the sprite's life between two clears.
    auto sprite = std::make_unique<ui::UISprite>();
    sprite->SetImage("shown");
    ASSERT_NE(sprite->GetSpriteInstance(), nullptr);

    Registry().Clear();
    EXPECT_EQ(Registry().GetCount(), 0u);
    EXPECT_EQ(Registry().GetSprite("shown"), nullptr);
    // The sprite still holds its entry although a lookup by name no longer finds it. The name read
    // next comes through that pointer, so the entry has to be alive.
    ASSERT_NE(sprite->GetSpriteInstance(), nullptr);
    EXPECT_EQ(sprite->GetSpriteInstance()->GetName(), "shown");
    // The one use is the sprite's own. This count is what keeps the entry from being deleted by a
    // clear.
    EXPECT_EQ(sprite->GetSpriteInstance()->useCount, 1);
    // The sprite lets go of the entry; the next Clear deletes it.
    sprite.reset();
    Registry().Clear();
    // Read again, the file makes new entries.
    Registry().AddSet("set.lua", false);
    // Both names can be registered again: the entry that outlived the first clear does not count
    // as a duplicate.
    EXPECT_EQ(Registry().GetCount(), 2u);
}

using SpriteSetLocalized = SpriteTest;

TEST_F(SpriteSetLocalized, LoadsFromTheLanguageFolderElseEnglish) {
    // The empty files make the pictures present on disk, while the sizes come from the pictures
    // registered below. Nothing is provided for a French logo, which forces the English fallback.
    WriteFile("french/flag.png", "");
    WriteFile("german/flag.png", "");
    Gfx().AddPicture("french/flag.png", 8, 8);
    Gfx().AddPicture("german/flag.png", 16, 16);
    Gfx().AddPicture("english/logo.png", 4, 4);
    Registry().SetLanguageFolder("French");
    // The folder in ImageFile is dropped and the name is lowered: ui\Flag.png becomes
    // french/flag.png. The doubled backslash is Lua's escape for a single one.
    WriteFile("set.lua", SpritesFile(R"(
        { Name = "flag", ImageFile = "ui\\Flag.png", SpriteC = 1, Localized = true },
        { Name = "logo", ImageFile = "ui/logo.png", SpriteC = 1, Localized = true },
    )"));
    Registry().AddSet("set.lua", false);

    SpriteInstance* flag = Registry().GetSprite("flag");
    SpriteInstance* logo = Registry().GetSprite("logo");
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(flag->GetImagePath(), "french/flag.png");
    EXPECT_EQ(logo->GetImagePath(), "english/logo.png") << "no French logo: the English one";
    ASSERT_NE(flag->GetImage(), nullptr);
    // The French picture is 8 pixels wide and the German one 16, so the width tells which of them
    // was loaded.
    EXPECT_EQ(flag->GetImage()->GetWidth(), 8u);

    Registry().SetLanguageFolder("german");
    // Switching the language takes three steps here: set the folder, drop the pictures of the old
    // language, then call Init to load the new ones. Dropping alone leaves the entry without a
    // picture.
    for (size_t i = 0; i < Registry().GetCount(); ++i) Registry().DropLocalizedImages(*Registry().GetAt(i));
    EXPECT_EQ(flag->GetImage(), nullptr);
    flag->Init();
    ASSERT_NE(flag->GetImage(), nullptr);
    EXPECT_EQ(flag->GetImage()->GetWidth(), 16u) << "the new language's picture";
}

TEST_F(SpriteSetLocalized, LanguageChangeRetriesAFailedPicture) {
    Gfx().AddPicture("pics/plain.png", 8, 8);
    WriteFile("set.lua", SpritesFile(R"(
        { Name = "flag", ImageFile = "flag.png", SpriteC = 1, Localized = true },
        { Name = "plain", ImageFile = "pics/plain.png", SpriteC = 1 },
    )"));
    // No picture is registered for the flag yet, so its first load fails and the entry is marked.
    Registry().AddSet("set.lua", false);
    SpriteInstance* flag = Registry().GetSprite("flag");
    ASSERT_TRUE(flag->Has(SpriteInstance::kLoadFailed));
    SpriteInstance* plain = Registry().GetSprite("plain");
    graphics::Image* plainImage = plain->GetImage();

    // From here on the picture could be loaded; what still prevents it is the failure mark on the
    // entry.
    Gfx().AddPicture("english/flag.png", 8, 8);
    flag->Init();
    EXPECT_EQ(flag->GetImage(), nullptr) << "a failed entry does not try again by itself";
    // Dropping removes the failure mark too, so the following Init tries again. The same call on
    // the plain entry has to leave its picture alone, which the saved pointer checks.
    Registry().DropLocalizedImages(*flag);
    Registry().DropLocalizedImages(*plain);
    flag->Init();
    EXPECT_NE(flag->GetImage(), nullptr);
    EXPECT_EQ(plain->GetImage(), plainImage) << "entries that are not localized keep their picture";
}

// ---- binary sprite-set files ----

void PutU32(std::string& out, uint32_t value) {
    // Lowest byte first, whatever the byte order of the machine: the value 2 is written as 02 00
    // 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}
void PutF32(std::string& out, float value) {
    uint32_t bits;
    // Copies the bits of the float unchanged; a cast would convert the number instead, turning
    // 0.75 into 0.
    std::memcpy(&bits, &value, 4);
    PutU32(out, bits);
}
// Text fields take exactly 64 bytes: longer text is cut, shorter text is padded with zeros. Text
// of 64 characters leaves no room for a terminating zero, which one test below uses.
std::string Field(const std::string& text) {
    std::string field = text.substr(0, 64);
    field.resize(64, '\0');
    return field;
}

// What the tests vary in a record. They fill it by position in braces, so the order of the members
// matters; the defaults describe a single frame without flags.
struct RecordFields {
    std::string name;
    std::string file;
    int32_t frames = 1;
    int32_t rate = 10;
    int32_t gridU = 1;
    int32_t gridV = 1;
    uint32_t flags = 0;
};

// Lays out one record: two texts of 64 bytes, the pointer, six floats, six integers, the flags and
// four more integers. That is 128 + 4 + 24 + 24 + 4 + 16 = 200 bytes.
std::string Record(const RecordFields& r) {
    std::string out = Field(r.name) + Field(r.file);
    PutU32(out, 0xDEADBEEF);  // the writer's image pointer
    // The third and fourth values are read back as uv2, and the last one as the vertical texel
    // inset.
    for (float f : {0.0f, 0.0f, 0.75f, 0.5f, 0.01f, 0.02f}) PutF32(out, f);
    // The fixed 3 and 4 at the end are the clips on the two axes.
    for (int32_t v : {r.frames, r.rate, r.gridU, r.gridV, 3, 4}) PutU32(out, static_cast<uint32_t>(v));
    PutU32(out, r.flags);
    for (int32_t v : {2, 7, 128, 64}) PutU32(out, static_cast<uint32_t>(v));  // file index, use count, size
    // Ties this writer to the reader's record size: a field added on one side alone fails here
    // first, not as a puzzling refusal of the file.
    EXPECT_EQ(out.size(), ui::kSpriteRecordSize);
    return out;
}

// Twelve bytes: four characters, the version and the number of records. The count is written as
// given, so a test can claim more records than it supplies. The magic text needs at least four
// characters.
std::string Header(uint32_t count, uint32_t version = 1, const char* magic = "HTP$") {
    std::string out(magic, 4);
    PutU32(out, version);
    PutU32(out, count);
    return out;
}

using SpriteSetBinary = SpriteTest;

TEST_F(SpriteSetBinary, ReadsRecordsFieldByField) {
    Gfx().AddPicture("pics/forced.png", 16, 16);
    // No picture is registered for "walk", and it is not forced, so it has to load without asking
    // for one. Its stored failure mark is there to be discarded.
    WriteFile("set.bin", Header(2) + Record({"walk", "pics/walk.png", 8, 12, 4, 2, SpriteInstance::kFlipV | SpriteInstance::kLoadFailed}) +
                             Record({"Forced", "pics/forced.png", 1, 10, 1, 1, SpriteInstance::kForce}));
    ASSERT_TRUE(Registry().LoadBinary("set.bin"));

    ASSERT_EQ(Registry().GetCount(), 2u);
    const SpriteInstance* walk = Registry().GetSprite("WALK");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->GetImageFile(), "pics/walk.png");
    EXPECT_EQ(walk->GetImage(), nullptr) << "the stored pointer is never used";
    EXPECT_FLOAT_EQ(walk->uv2.x, 0.75f);
    EXPECT_FLOAT_EQ(walk->uv2.y, 0.5f);
    EXPECT_FLOAT_EQ(walk->texelInset.y, 0.02f);
    EXPECT_EQ(walk->frameCount, 8);
    EXPECT_EQ(walk->frameRate, 12);
    EXPECT_EQ(walk->gridU, 4);
    EXPECT_EQ(walk->gridV, 2);
    EXPECT_EQ(walk->clipX, 3);
    EXPECT_EQ(walk->clipY, 4);
    EXPECT_EQ(walk->flags, SpriteInstance::kFlipV) << "a failed load from the writer is forgotten";
    EXPECT_EQ(walk->fileIndex, 2);
    // The record says 7, but uses counted by the writer mean nothing here: no sprite shows the
    // entry yet.
    EXPECT_EQ(walk->useCount, 0);
    EXPECT_EQ(walk->width, 128);
    EXPECT_EQ(walk->height, 64);
    const SpriteInstance* forced = Registry().GetSprite("forced");
    ASSERT_NE(forced, nullptr);
    EXPECT_NE(forced->GetImage(), nullptr) << "forced records load at once";
    // The exact list proves that reading "walk" did not request its picture.
    EXPECT_EQ(Gfx().RequestedNames(), std::vector<std::string>{"pics/forced.png"});
}

TEST_F(SpriteSetBinary, TextFieldsWithoutTerminatorStopAt63Characters) {
    // Both fields are filled to the last byte, so a reader that looks for a terminating zero would
    // run on into the next field.
    WriteFile("set.bin", Header(1) + Record({std::string(64, 'a'), std::string(64, 'b')}));
    ASSERT_TRUE(Registry().LoadBinary("set.bin"));
    ASSERT_EQ(Registry().GetCount(), 1u);
    EXPECT_EQ(Registry().GetAt(0)->GetName(), std::string(63, 'a'));
    EXPECT_EQ(Registry().GetAt(0)->GetImageFile(), std::string(63, 'b'));
}

TEST_F(SpriteSetBinary, RefusesMalformedFilesAndLeavesTheRegistryEmpty) {
    const std::string one = Record({"one", "pics/one.png"});
    struct Case {
        const char* what;
        std::string bytes;
        const char* logged;
    };
    // Each case breaks one thing. The short file has 6 of the 12 header bytes, and its explicit
    // length keeps the zero byte in the string. The truncated one has 120 of the 200 bytes of its
    // second record. The lying count would need about 859 billion bytes, so it has to be checked
    // against the file's size before any space is set aside for records.
    const Case cases[] = {
        {"version 2", Header(1, 2) + one, "has version 2"},
        {"wrong magic", Header(1, 1, "PNG!") + one, "is not a binary sprite set"},
        {"shorter than a header", std::string("HTP$\1\0", 6), "is too short"},
        {"truncated record", Header(2) + one + one.substr(0, 120), "claims 2 sprites"},
        {"lying count", Header(0xFFFFFFFFu) + one, "claims 4294967295 sprites"},
        {"count without records", Header(1), "claims 1 sprites"},
    };
    Gfx().AddPicture("pics/a.png", 8, 8);
    WriteFile("lua.lua", SpritesFile(R"({ Name = "a", ImageFile = "pics/a.png", SpriteC = 1 })"));
    for (const Case& c : cases) {
        // Puts one sprite back before each round, so the zero count afterwards shows that the
        // refused file emptied the registry and that it was not empty already.
        Registry().AddSet("lua.lua", false);
        ASSERT_EQ(Registry().GetCount(), 1u) << c.what;
        WriteFile("bad.bin", c.bytes);
        testsupport::LogCapture log;
        EXPECT_FALSE(Registry().LoadBinary("bad.bin")) << c.what;
        EXPECT_EQ(Registry().GetCount(), 0u) << c.what;
        EXPECT_EQ(LevelCount(log, util::MSG_ERROR, c.logged), 1) << c.what << ": " << log.Text();
    }
    // A file that does not exist is refused through the same return value.
    EXPECT_FALSE(Registry().LoadBinary("absent.bin"));
}

TEST_F(SpriteSetBinary, ExactSizeAndEmptyFilesLoad) {
    // A header that announces no records is a complete file of 12 bytes, not an error.
    WriteFile("empty.bin", Header(0));
    EXPECT_TRUE(Registry().LoadBinary("empty.bin"));
    EXPECT_EQ(Registry().GetCount(), 0u);
    // 12 + 2 x 200 = 412 bytes, exactly what the header claims. The pictures are not registered,
    // which does not matter because neither record is forced.
    WriteFile("two.bin", Header(2) + Record({"one", "pics/one.png"}) + Record({"two", "pics/two.png"}));
    EXPECT_TRUE(Registry().LoadBinary("two.bin"));
    EXPECT_EQ(Registry().GetCount(), 2u);
}

}  // namespace sprite_set_test
