// The demo's effect table and floating-number file as kept in its data folder: every row
// names a kind the factory makes, a sound of the demo's sound bank and a file that exists,
// and the number file loads with the counters' strip.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/anim/vfx/system/sfx_kinds.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/ui/number/ui_number.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/temp_dir.h"

namespace vfx_demo_data_test {

const std::string kData = WV_DEMO_DATA_DIR;

class VFXDemoData : public spritetest::SpriteTest {};

TEST_F(VFXDemoData, EveryEffectNamesAKnownKindAFileThatExistsAndAKnownSoundIfAny) {
    vfx::VFXSystemData table(kData + "/" + vfx::VFXSystemData::kFileName);
    table.Load();
    ASSERT_GE(table.GetRecords().Count(), 5u);
    const std::string soundBank = testsupport::TempDir::Read(kData + "/sounds/soundbank.lua");
    ASSERT_FALSE(soundBank.empty());
    int bones = 0;
    for (const auto& item : table.GetRecords()) {
        const vfx::VFXSystemInfo& row = *item.value;
        SCOPED_TRACE(row.name.name);
        EXPECT_TRUE(vfx::VFXSystemFactory::Instance().IsRegistered(row.type.name));
        // A silent effect names no sound; one that names a sound names one of the bank.
        if (!row.sound.empty()) {
            EXPECT_NE(soundBank.find("Name = \"" + row.sound + "\""), std::string::npos);
        }
        if (!row.file.empty()) {
            EXPECT_TRUE(std::filesystem::exists(kData + "/" + row.file));
        }
        if (row.target.name == HashedName("BONE")) ++bones;
    }
    EXPECT_EQ(bones, 1);
}

TEST_F(VFXDemoData, TheScoreNumberFileLoadsWithTheCountersStrip) {
    Gfx().AddPicture("ui_img/numbers/digits.png", 256, 32);
    ui::UINumber number;
    ASSERT_TRUE(number.Load(kData + "/effects/score_number.lua"));
    ASSERT_NE(number.GetImage(), nullptr);
    EXPECT_EQ(number.GetImage()->GetName(), "ui_img/numbers/digits.png");
    EXPECT_NEAR(number.GetSize().x * spritetest::kScreenWidth, 20.0f, 0.01f);
    EXPECT_NEAR(number.GetSize().y * spritetest::kScreenHeight, 32.0f, 0.01f);
}

}  // namespace vfx_demo_data_test
