// The character library read from the folder "character/" on an 800 x 600 screen: which files
// become characters, the canvas scaling of positions, the added "Idle" set and the messages
// of bad files.
#include <gtest/gtest.h>

#include "engine/core/log/logger.h"
#include "engine/cutscene/character/char_data.h"
#include "tests/engine/cutscene/character/char_test_support.h"
#include "tests/support/log_capture.h"

namespace char_library_test {

using cutscene::CharData;
using cutscene::CutsceneCharacterData;

// A table for one animation with a single layer and a single picture. Tests append it to a
// Character table that lists "stand", which gives the smallest character that loads.
constexpr const char* kOneStill = R"(
stand = { Layers = { { Frames = "body.png" } } }
)";

class CharLibraryTest : public chartest::CharTest {};

TEST_F(CharLibraryTest, LoadsEveryCharacterFileButSpritesAndDropsBadOnes) {
    // Only anna should survive. sprites has the same valid content but a name that is skipped,
    // broken does not parse, nothing lists an animation that has no table, and notable has no
    // Character table.
    WriteCharacter("anna", std::string("Character = { Animations = {\"stand\"} }") + kOneStill);
    WriteCharacter("sprites", std::string("Character = { Animations = {\"stand\"} }") + kOneStill);
    WriteCharacter("broken", "Character = { Animations = ");
    WriteCharacter("nothing", "Character = { Animations = {\"missing\"} }");
    WriteCharacter("notable", "Something = {}");
    // Capture starts before the library is first used below, because that use reads the files and
    // logs the messages.
    testsupport::LogCapture log;

    EXPECT_EQ(CutsceneCharacterData::Instance().Count(), 1u);
    EXPECT_NE(CutsceneCharacterData::Instance().Find("anna"), nullptr);
    // Lookup by name ignores case.
    EXPECT_NE(CutsceneCharacterData::Instance().Find("ANNA"), nullptr);
    for (const char* dropped : {"sprites", "broken", "nothing", "notable"}) {
        EXPECT_EQ(CutsceneCharacterData::Instance().Find(dropped), nullptr) << dropped;
    }
    EXPECT_TRUE(log.Contains("Unable to load character data character/broken.lua!"));
    EXPECT_TRUE(log.Contains("Unable to load character data character/notable.lua!"));
}

// With character files in an archive the disk's folder is not read; a name found twice keeps
// its first file.
TEST_F(CharLibraryTest, CharactersInArchivesHideTheDisksFolder) {
    WriteCharacter("disk", std::string("Character = { Animations = {\"stand\"} }") + kOneStill);
    MountArchive({{"character/packed.lua", std::string("Character = { Animations = {\"stand\"} }") + kOneStill},
                  {"character/sprites.lua", std::string("Character = { Animations = {\"stand\"} }") + kOneStill}});
    // The archive's sprites.lua is skipped just as on disk, which leaves packed as the only
    // character.
    EXPECT_EQ(CutsceneCharacterData::Instance().Count(), 1u);
    EXPECT_NE(CutsceneCharacterData::Instance().Find("packed"), nullptr);
    EXPECT_EQ(CutsceneCharacterData::Instance().Find("disk"), nullptr);
}

// Positions and offsets are pixels of the file's canvas; a missing or zero canvas side is the
// screen's.
TEST_F(CharLibraryTest, PositionsAreScaledFromTheFilesCanvasToScreenUnits) {
    struct Case {
        const char* name;
        const char* system;
        math::Vec2 pos;
        math::Vec2 offset;
    };
    // Each value is a pixel position divided by its canvas side. With a 400 x 300 canvas, 200 /
    // 400 and 150 / 300 give 0.5 and 0.5, and the offset 40 / 400 and 60 / 300 gives 0.1 and 0.2.
    // Without a canvas the divisors are 800 and 600. A zero height falls back alone: x is still
    // 200 / 400 = 0.5 but y is 150 / 600 = 0.25.
    const Case cases[] = {
        {"canvas", "System = { Width = 400, Height = 300 }", {0.5f, 0.5f}, {0.1f, 0.2f}},
        {"screen", "", {0.25f, 0.25f}, {0.05f, 0.1f}},
        {"zeroheight", "System = { Width = 400, Height = 0 }", {0.5f, 0.25f}, {0.1f, 0.1f}},
    };
    for (const Case& c : cases) {
        WriteCharacter(c.name, std::string(c.system) + R"(
Character = { Pos = {200, 150}, Animations = {"stand"} }
stand = { BasePos = {40, 60}, Layers = { { Offset = {40, 60}, Frames = "body.png" } } }
)");
    }
    // A separate loop, so that all three files exist before the first lookup reads the folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CharData* character = CutsceneCharacterData::Instance().Find(c.name);
        ASSERT_NE(character, nullptr);
        EXPECT_NEAR(character->pos.x, c.pos.x, 1e-6f);
        EXPECT_NEAR(character->pos.y, c.pos.y, 1e-6f);
        const cutscene::CharAnim* stand = character->animations.Find("stand");
        ASSERT_NE(stand, nullptr);
        EXPECT_NEAR(stand->layers[0]->offset.x, c.offset.x, 1e-6f);
        EXPECT_NEAR(stand->layers[0]->offset.y, c.offset.y, 1e-6f);
        // The base position has the same pixels as the layer's offset, so it must scale to the
        // same value.
        EXPECT_NEAR(stand->basePos.x, c.offset.x, 1e-6f);
    }
}

TEST_F(CharLibraryTest, ReadsSetsAnimationsLayersAndFramesWithTheirDefaults) {
    // Two faults are planted: Talk is listed twice among the sets, and the frames of bad are a
    // number where a picture name or a list is expected. Neither keeps the character from loading.
    WriteCharacter("cara", R"(
Character = {
    IsBiped = false, FadeIn = 0.5,
    AnimSets = {"Talk", "Wave", "Talk"},
    Talk = {"chat"}, Wave = {"wave", "chat"},
    Animations = {"chat", "wave", "bad"},
}
chat = { NextAnim = "wave", OnClickAnim = "wave", BipedAnim = "talk_biped",
         Layers = { { ElementID = "Mouth", LipSync = true, Frames = {"m1.png", "m2.png", "m3.png"} },
                    { WrapAnim = false, Sort = 2,
                      Frames = { "a.png", { Anim = "b.png", Duration = 0.25, Event = "step", SFX = "tap" } } } } }
wave = { BipedAnim = {"w1", "w2"}, Layers = { { Frames = "hand.png" } } }
bad = { Layers = { { Frames = 5 } } }
)");
    testsupport::LogCapture log;
    const CharData* cara = CutsceneCharacterData::Instance().Find("cara");
    ASSERT_NE(cara, nullptr);

    EXPECT_EQ(log.Count("Duplicate animset name 'Talk' !!"), 1);
    EXPECT_TRUE(log.Contains("No valid animation frames in animation bad"));
    // The loop checks only the level of messages it finds; that both exist is established just
    // above. A repeated set name counts as bad data, an animation without usable frames as an
    // error.
    for (const auto& entry : log.Entries()) {
        if (entry.text.find("Duplicate animset") != std::string::npos) {
            EXPECT_EQ(entry.level, util::MSG_BADDATA);
        }
        if (entry.text.find("No valid animation") != std::string::npos) {
            EXPECT_EQ(entry.level, util::MSG_ERROR);
        }
    }
    ASSERT_NE(cara->animSets.Find("Idle"), nullptr);  // added, empty
    EXPECT_TRUE(cara->animSets.Find("Idle")->anims.empty());
    EXPECT_EQ(cara->animSets.Find("Wave")->anims, (std::vector<std::string>{"wave", "chat"}));
    // An empty set yields the word "none", not an empty string.
    EXPECT_EQ(cara->RandomMember("Idle"), "none");
    // Talk has a single member, so the random choice is certain.
    EXPECT_EQ(cara->RandomMember("Talk"), "chat");
    EXPECT_FLOAT_EQ(cara->fadeIn, 0.5f);
    // The file gives no FadeOut, and -1 marks it as not set.
    EXPECT_FLOAT_EQ(cara->fadeOut, -1.0f);

    const cutscene::CharAnim* chat = cara->animations.Find("chat");
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->nextAnim, "wave");
    // BipedAnim may be a single string or a list; both forms end up as a list.
    EXPECT_EQ(chat->bipedAnims, (std::vector<std::string>{"talk_biped"}));
    EXPECT_EQ(cara->animations.Find("wave")->bipedAnims, (std::vector<std::string>{"w1", "w2"}));
    ASSERT_EQ(chat->layers.size(), 2u);
    const cutscene::CharLayer& mouth = *chat->layers[0];
    EXPECT_TRUE(mouth.lipSync);
    // Only the layer with LipSync gets a chooser, which covers its three frames; the other layer's
    // pointer stays null.
    ASSERT_NE(mouth.lipChooser, nullptr);
    EXPECT_EQ(mouth.lipChooser->GetFrameCount(), 3);
    // Wrapping is on unless the file turns it off, as the second layer does.
    EXPECT_TRUE(mouth.wrapAnim);
    const cutscene::CharLayer& arm = *chat->layers[1];
    EXPECT_FALSE(arm.wrapAnim);
    EXPECT_EQ(arm.lipChooser, nullptr);
    EXPECT_FLOAT_EQ(arm.sort, 2.0f);
    ASSERT_EQ(arm.frames.size(), 2u);
    // A frame given as a bare string fills in the picture only; its duration stays at -1, the same
    // mark for not set.
    EXPECT_EQ(arm.frames[0].anim, "a.png");
    EXPECT_FLOAT_EQ(arm.frames[0].duration, -1.0f);
    EXPECT_EQ(arm.frames[1].anim, "b.png");
    EXPECT_FLOAT_EQ(arm.frames[1].duration, 0.25f);
    EXPECT_EQ(arm.frames[1].event, "step");
    EXPECT_EQ(arm.frames[1].sfx, "tap");
    // The layers have 3 and 2 frames, and the animation's length matches the longer one.
    EXPECT_EQ(chat->GetLength(), 3);
}

}  // namespace char_library_test
