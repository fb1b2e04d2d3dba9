// The demo's effect table, floating-number file and drop collection as kept in its data
// folder: every row names a kind the factory makes, a sound of the demo's sound bank and a
// file that exists; the number file loads with the counters' strip; the scene editor's drop
// brush reads both presets of the collection, whose pictures are there.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/anim/background/bg_scene.h"
#include "engine/anim/editing/vfx_drop_brush.h"
#include "engine/anim/part2d/part2d.h"
#include "engine/anim/vfx/system/sfx_kinds.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/state_holder.h"
#include "engine/ui/number/ui_number.h"
#include "tests/engine/anim/background/bg_test_support.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/temp_dir.h"
#include "wvh/level/control/wvh_controller.h"

namespace {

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
        if (row.target.name == names::HashedName("BONE")) ++bones;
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

// A paid coin spins where it was earned, then the controller flies its effect to the score:
// the coin is still there for the whole flight, and gone soon after it arrives.
TEST_F(VFXDemoData, ACoinLivesThroughItsSpinAndItsFlightToTheScore) {
    Gfx().AddPicture("effects/dot.png", 16, 16);
    constexpr float kFrame = 1.0f / 60.0f;
    const float flight = wvh::WVHController::kCoinSpacing + wvh::WVHController::kCoinFlightTime;
    for (const char* file : {"effects/coin_spin.p2d", "effects/silvercoin_spin.p2d"}) {
        SCOPED_TRACE(file);
        part2d::Part2D coin;
        ASSERT_TRUE(coin.Load(kData + "/" + file));
        coin.SpawnAt({0.5f, 0.5f});
        float lived = 0.0f;
        while (coin.HasLiveParticles() && lived < 5.0f) {
            coin.Update(kFrame);
            lived += kFrame;
        }
        EXPECT_GT(lived, flight);
        EXPECT_LT(lived, flight + 0.5f);
    }
}

class DropCollectionDemoData : public bgtest::BGSceneTest {
protected:
    bgtest::RecordingEditor m_editor;
    background::BGScene m_scene;
};

TEST_F(DropCollectionDemoData, TheDemoCollectionHoldsTwoPresetsWithTheirPictures) {
    const std::string file = kData + "/" + editor::VFXDropBrush::kPresetFile;
    editor::VFXDropBrush brush(m_editor, &m_scene);
    ASSERT_TRUE(brush.LoadSet(file));
    EXPECT_EQ(brush.GetPresetCount(), 2u);

    script::StateHolder holder;
    ASSERT_TRUE(holder.Load(file));
    int32_t presets = 0;
    script::ScriptHelper::ForEachEntry(holder.GetTable("VFXDropCollection"),
                                       [&](const script::LuaRef&, const script::LuaRef& entry) {
                                           ++presets;
                                           for (const char* key : {"DropSprite", "SplashSprite"}) {
                                               const std::string image =
                                                   script::ScriptHelper::GetTableString(entry, key, "");
                                               EXPECT_FALSE(image.empty()) << key;
                                               EXPECT_TRUE(std::filesystem::exists(kData + "/" + image)) << image;
                                           }
                                       });
    EXPECT_EQ(presets, 2);
}

}  // namespace
