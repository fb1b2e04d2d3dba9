// The demo data the HUD clock and score bar name: the pictures and their sprite set, the star
// sounds and effects, the marquee's font, texts and colour.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <string>

#include "engine/core/script/script_constants.h"
#include "platform/image/image_codec.h"
#include "tests/support/core/table_fields.h"
#include "tests/support/demo_data_folder.h"
#include "tests/support/temp_dir.h"

namespace {

using scripttest::FieldOf;

// A plain substring search, so callers pass the closing delimiter too: the quote after a path or
// the " = " after a key keeps a longer name from matching.
bool Contains(const std::string& file, const std::string& text) {
    return testsupport::TempDir::Read(file).find(text) != std::string::npos;
}

// Runs in the demo's data folder.
class HudScoreDemoData : public demotest::DemoDataFolderTest {};

TEST_F(HudScoreDemoData, TheClockAndBarPicturesAreListedAndDecode) {
    EXPECT_TRUE(Contains("infos/spritelist.lua", "\"ui_img/hud_score/sprites.lua\""));
    // Maps each sprite's name to its picture file, so the test follows the same link from name to
    // file that the set declares.
    const std::map<std::string, std::string> sprites = FieldOf("ui_img/hud_score/sprites.lua", "Sprites", "ImageFile");
    for (const char* name :
         {"timer_empty", "timer_full", "timer_hand", "progress_bar_full_gold", "progress_bar_horz_full_gold"}) {
        SCOPED_TRACE(name);
        const auto found = sprites.find(name);
        ASSERT_NE(found, sprites.end());
        const std::string bytes = testsupport::TempDir::Read(found->second);
        img::DecodedImage image;
        // A failed decode ends the test here, because the surfaces are read next, and front() on
        // an empty list is undefined.
        ASSERT_EQ(img::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image),
                  img::Status::Ok);
        ASSERT_FALSE(image.surfaces.empty());
        // Both sides are checked separately: 256 by 64 would pass, 256 by 100 would not.
        EXPECT_TRUE(img::IsPowerOfTwo(image.surfaces.front().width));
        EXPECT_TRUE(img::IsPowerOfTwo(image.surfaces.front().height));
    }
}

TEST_F(HudScoreDemoData, TheStarCelebrationsSoundsEffectsTextsFontAndColourExist) {
    const std::map<std::string, std::string> sounds = FieldOf("sounds/soundbank.lua", "SoundBank", "Filename");
    const std::map<std::string, std::string> effects = FieldOf("infos/specialfx.lua", "SpecialFX", "File");
    // The number comes first in the sound's name and in the middle of the text's key: star 2 needs
    // "2star_score_reached" and "star2_achieved_txt".
    for (int star = 1; star <= 3; ++star) {
        SCOPED_TRACE(star);
        const auto sound = sounds.find(std::to_string(star) + "star_score_reached");
        ASSERT_NE(sound, sounds.end());
        EXPECT_FALSE(testsupport::TempDir::Read(sound->second).empty()) << sound->second;
        for (const char* table : {"localization/english.txt", "localization/french.txt"})
            EXPECT_TRUE(Contains(table, "star" + std::to_string(star) + "_achieved_txt = ")) << table;
    }
    // An effect counts as present only when its record names a file and that file has content.
    for (const char* name : {"achieve_star", "fx_starburst"}) {
        const auto effect = effects.find(name);
        ASSERT_NE(effect, effects.end()) << name;
        EXPECT_FALSE(testsupport::TempDir::Read(effect->second).empty()) << effect->second;
    }
    // Compared as raw text, so the spacing around the equals sign matters.
    EXPECT_TRUE(Contains("fonts/fonts.lua", "Name = \"bigfont4\""));
    script::ScriptConstants constants;
    constants.LoadConstants(script::ScriptConstants::kFileName);
    // The fallback of -1 makes a missing constant fail the first comparison below.
    const float colour = constants.GetValue("STAR_MARQUEE_COLOR", -1.0f);
    // An RGB value that is not black.
    EXPECT_GT(colour, 0.0f);
    // 16777215 is 0xFFFFFF, the largest 24-bit colour, and a float holds it exactly, so white
    // passes and 16777216 fails.
    EXPECT_LE(colour, 16777215.0f);
}

}  // namespace
