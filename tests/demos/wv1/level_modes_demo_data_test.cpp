// What the level's modes, its help overlay and its popups name in the demo's data, as the
// game's own loaders read it from a copy of its data folder: the day's opening and closing
// banners are effects whose sprite sets the loading screen loads and which leave the screen
// after two seconds; the help overlay's panel has its two buttons and its marker sprite is
// loaded, and so are the replay box's trophies; every text key the panels, the help pages and the level's code show is in both
// languages; the end-of-level box shows as many lit stars as the score earned; and the level
// music the stage's map region names decodes and plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/vfx/system/sprite_pool.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/audio/device/bass_audio.h"
#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"
#include "engine/gameflow/loading/asset_list.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_instance.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/widget/widget.h"
#include "platform/image/image_codec.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/core/table_fields.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/progress_tables.h"

namespace {

// ---- Effects, the help panel and its marker (offscreen device) ---------------------------------

class LevelModesDemoGl : public demotest::DemoShopGl {
protected:
    LevelModesDemoGl() : demotest::DemoShopGl({"infos", "ui", "ui_img", "effects", "vanim", "fonts"}, {}) {}

    void SetUp() override {
        demotest::DemoShopGl::SetUp();
        if (HasFatalFailure()) return;
        // The sprite sets the loading screen loads, as its asset list names them.
        std::vector<gameflow::AssetEntry> entries;
        ASSERT_TRUE(gameflow::AssetList::Load(entries, gameflow::LoadingState::kAssetListFile, {}));
        for (const gameflow::AssetEntry& entry : entries) {
            if (entry.kind == gameflow::kAssetSpriteSet) ui::SpriteSet::GetInstance().AddSet(entry.name, false);
        }
        vfx::VFXSystemData::Instance().Load();
        vfx::VFXSystem::Instance().Clear();
    }
};

TEST_F(LevelModesDemoGl, TheDaysBannersAreUiEffectsThatShowForTwoSecondsAndGo) {
    testsupport::LogCapture log;
    for (const char* name : {"popup_levelstart", "popup_levelend"}) {
        SCOPED_TRACE(name);
        const vfx::VFXSystemInfo* info = vfx::VFXSystemData::Instance().Find(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->type.name, "SPRITE");
        EXPECT_EQ(info->layer, "UI");
        // The effect shows the sprite set named like its file: an animation of several frames,
        // so that it stays on the screen for a while (a still picture would last one frame).
        const ui::SpriteInstance* sprite = ui::SpriteSet::GetInstance().GetSprite(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(std::filesystem::path(info->file).stem().string(), name);
        EXPECT_GT(sprite->frameCount, 1);
        EXPECT_NEAR(sprite->GetDuration(), 2.0f, 0.01f);

        vfx::VFXSystem& effects = vfx::VFXSystem::Instance();
        // As the play mode plays it: at the middle of the screen, the UI scale step as scale,
        // no delay.
        ASSERT_NE(effects.Play(name, 1.0f, {0.5f, 0.5f}, -1.0f, false), nullptr);
        const float step = 1.0f / 30.0f;
        for (float t = 0.0f; t < 1.8f; t += step) effects.Update(step);
        ASSERT_EQ(effects.GetSpritePool().GetInUseCount(), 1u);
        const vfx::PooledSprite* shown = effects.GetSpritePool().GetInUse(0);
        EXPECT_FLOAT_EQ(shown->position.x, 0.5f);
        EXPECT_FLOAT_EQ(shown->position.y, 0.5f);
        for (float t = 0.0f; t < 0.4f; t += step) effects.Update(step);
        EXPECT_EQ(effects.GetSpritePool().GetInUseCount(), 0u);
        effects.Clear();
    }
    // The won day's burst plays its particles over the HUD too.
    const vfx::VFXSystemInfo* confetti = vfx::VFXSystemData::Instance().Find("confetti");
    ASSERT_NE(confetti, nullptr);
    EXPECT_EQ(confetti->type.name, "P2D");
    EXPECT_EQ(confetti->layer, "UI");
    EXPECT_TRUE(std::filesystem::exists(confetti->file)) << confetti->file;
    for (const auto& entry : log.Entries()) {
        EXPECT_NE(entry.level, util::MSG_ERROR) << entry.text;
        EXPECT_NE(entry.level, util::MSG_BADDATA) << entry.text;
    }
}

TEST_F(LevelModesDemoGl, TheHelpPanelHasItsTwoButtonsAndTheMarkerSpriteIsLoaded) {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    ui::UIWidget* panel = manager.AddPanel("ui/morehelp.ui");
    ASSERT_NE(panel, nullptr);
    // The level recognises the overlay's panel by this name.
    EXPECT_EQ(manager.GetPanel("morehelp"), panel);
    for (const char* button : {"morehelp_btn", "closehelp_btn"}) {
        SCOPED_TRACE(button);
        ui::UIWidget* widget = panel->FindChild(button);
        ASSERT_NE(widget, nullptr);
        EXPECT_GT(widget->GetSize().x, 0.0f);
        EXPECT_GT(widget->GetSize().y, 0.0f);
    }
    // The two buttons lie side by side within the screen and do not overlap.
    const ui::UIWidget* more = panel->FindChild("morehelp_btn");
    const ui::UIWidget* close = panel->FindChild("closehelp_btn");
    EXPECT_LE(more->GetPos().x + more->GetSize().x, close->GetPos().x);
    EXPECT_LE(close->GetPos().x + close->GetSize().x, 1.0f);
    manager.RemovePanel(panel, true);

    // The help overlay's marker, from the sprite sets the game loads, as the overlay makes it.
    ASSERT_NE(ui::SpriteSet::GetInstance().GetSprite("ui_help"), nullptr);
    ui::UISprite marker;
    ASSERT_TRUE(marker.SetImageUV("ui_help", {0.0f, 0.0f}, {1.0f, 1.0f}, false));
    ASSERT_NE(marker.GetImage(), nullptr);
    math::Vec2 size{0.0f, 0.0f};
    marker.GetSize(size, 1.0f);
    EXPECT_GT(size.x, 0.0f);
    EXPECT_GT(size.y, 0.0f);
}

// The replay box shows the trophy of the difficulty a day was played at by its sprite name.
TEST_F(LevelModesDemoGl, TheReplayBoxsTrophiesAreSpritesTheGameLoads) {
    for (const char* name : {"ui_trophy_bronze", "ui_trophy_silver", "ui_trophy_gold"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(ui::SpriteSet::GetInstance().GetSprite(name), nullptr);
        ui::UISprite trophy;
        ASSERT_TRUE(trophy.SetImageUV(name, {0.0f, 0.0f}, {1.0f, 1.0f}, false));
        EXPECT_NE(trophy.GetImage(), nullptr);
    }
}

// ---- Text keys and the level music (data folder only) ------------------------------------------

class LevelModesDemoData : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Ok());
        wvh::ReloadFrameworkTables();
    }

    // The Text keys of a panel file (numbers, shown as they are, left out).
    static std::vector<std::string> PanelTextKeys(const std::string& file) {
        const std::string source = testsupport::TempDir::Read(file);
        EXPECT_FALSE(source.empty()) << file;
        std::vector<std::string> keys;
        const std::regex text("Text = \"([^\"]+)\"");
        for (auto at = std::sregex_iterator(source.begin(), source.end(), text); at != std::sregex_iterator(); ++at) {
            const std::string key = (*at)[1];
            if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) keys.push_back(key);
        }
        return keys;
    }

    // The widget's picture (its MouseOff, on the widget's line) in a panel file; empty when
    // the widget has none.
    static std::string PictureOf(const std::string& file, const std::string& widget) {
        const std::string source = testsupport::TempDir::Read(file);
        const std::regex entry("Name = \"" + widget + "\"[^\n]*MouseOff = \"([^\"]+)\"");
        std::smatch found;
        return std::regex_search(source, found, entry) ? found[1].str() : std::string();
    }

    // The share of opaque gold pixels (red and green well above blue) in each of the
    // picture's three thirds, left to right; empty when the picture does not decode.
    static std::vector<float> GoldShares(const std::string& path) {
        const std::string bytes = testsupport::TempDir::Read(path);
        img::DecodedImage image;
        EXPECT_EQ(img::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image),
                  img::Status::Ok)
            << path;
        if (image.surfaces.empty()) return {};
        const img::Picture& picture = image.surfaces.front();
        std::vector<float> shares;
        for (uint32_t third = 0; third < 3; ++third) {
            const uint32_t left = third * picture.width / 3;
            const uint32_t right = (third + 1) * picture.width / 3;
            uint32_t gold = 0;
            for (uint32_t y = 0; y < picture.height; ++y) {
                for (uint32_t x = left; x < right; ++x) {
                    const uint32_t argb = picture.GetArgb(x, y);
                    const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
                    gold += (a > 200 && r > 200 && g > 120 && b < 100) ? 1 : 0;
                }
            }
            shares.push_back(static_cast<float>(gold) / static_cast<float>((right - left) * picture.height));
        }
        return shares;
    }
    // How many thirds of a row of stars hold a lit one.
    static int LitThirds(const std::string& path) {
        const std::vector<float> shares = GoldShares(path);
        return static_cast<int>(std::count_if(shares.begin(), shares.end(), [](float share) { return share > 0.1f; }));
    }

    scripttest::WorkingFolder m_folder{WV_DEMO_DATA_DIR};
};

// Pictures of a row of stars: the end-of-level box shows one per number of stars reached,
// and the lost day's picture has none lit; the goal markers are a lit star over an unlit one.
TEST_F(LevelModesDemoData, TheEndOfLevelBoxShowsAsManyLitStarsAsTheScoreEarned) {
    const char* endlevel = "ui/endlevel.ui";
    for (int stars = 0; stars <= 3; ++stars) {
        const std::string widget = "endlevel_img_win0" + std::to_string(stars);
        SCOPED_TRACE(widget);
        const std::string picture = PictureOf(endlevel, widget);
        ASSERT_FALSE(picture.empty());
        EXPECT_EQ(LitThirds(picture), stars) << picture;
    }
    EXPECT_EQ(LitThirds(PictureOf(endlevel, "endlevel_img_defeat")), 0);
    for (const char* file : {"ui/endlevel.ui", "ui/replaylevel.ui"}) {
        SCOPED_TRACE(file);
        const bool popup = std::string(file) == "ui/endlevel.ui";
        for (int star = 1; star <= 3; ++star) {
            const std::string lit = popup ? "star" + std::to_string(star) : "star_" + std::to_string(star);
            const std::string lighted = PictureOf(file, lit);
            const std::string dark = PictureOf(file, lit + "_base");
            ASSERT_FALSE(lighted.empty()) << lit;
            ASSERT_FALSE(dark.empty()) << lit;
            // A lone star fills the middle of its picture: gold when lit, none when unlit.
            const std::vector<float> on = GoldShares(lighted);
            const std::vector<float> off = GoldShares(dark);
            ASSERT_EQ(on.size(), 3u);
            ASSERT_EQ(off.size(), 3u);
            EXPECT_GT(on[1], 0.3f) << lighted;
            EXPECT_LT(off[0] + off[1] + off[2], 0.01f) << dark;
        }
    }
}

TEST_F(LevelModesDemoData, EveryTextTheLevelsPanelsHelpAndCodeShowIsInBothLanguages) {
    std::vector<std::string> wanted;
    for (const char* panel : {"ui/morehelp.ui", "ui/endlevel.ui", "ui/startlevel.ui", "ui/replaylevel.ui"}) {
        const std::vector<std::string> keys = PanelTextKeys(panel);
        EXPECT_FALSE(keys.empty()) << panel;
        wanted.insert(wanted.end(), keys.begin(), keys.end());
    }
    // The help screen's pages: the page's name is its title, its Text the page's text.
    const std::map<std::string, std::string> pages = scripttest::FieldOf("infos/help.lua", "Help", "Text");
    ASSERT_FALSE(pages.empty());
    for (const auto& [name, text] : pages) {
        wanted.push_back(name);
        wanted.push_back(text);
    }
    // The keys the level, the help overlay, the HUD and the popups look up themselves.
    for (const char* key : {"txt_no_help_available_atm", "OK_TXT", "star1_achieved_txt", "star2_achieved_txt",
                            "star3_achieved_txt", "try_again_later_txt", "encourage_failed_txt", "encourage_1star_txt",
                            "encourage_2star_txt", "diff_easy_txt", "diff_normal_txt", "diff_hard_txt"}) {
        wanted.push_back(key);
    }
    for (int tip = 1; tip <= 5; ++tip) wanted.push_back("tip_" + std::to_string(tip) + "_txt");

    for (const char* language : {"english", "french"}) {
        SCOPED_TRACE(language);
        const std::set<std::string> keys = demotest::StringTableKeys(language);
        ASSERT_FALSE(keys.empty());
        for (const std::string& key : wanted) EXPECT_EQ(keys.count(key), 1u) << key;
        // The start and replay boxes title a stage by the text of its Name (keys compare
        // without case).
        std::set<std::string> lowered;
        for (const std::string& key : keys) lowered.insert(util::ToLower(key));
        int32_t stages = 0;
        wvh::WVHStagesData::Instance().ForEach([&](const wvh::WVHStagesInfo& stage) {
            ++stages;
            EXPECT_EQ(lowered.count(util::ToLower(stage.name.name)), 1u) << stage.name.name;
        });
        EXPECT_GT(stages, 0);
    }
}

TEST_F(LevelModesDemoData, TheRegionOfEachPlayableStageNamesLevelMusicThatDecodesAndLoops) {
    const wvh::WVHMapRegionData& regions = wvh::WVHMapRegionData::Instance();
    for (const char* stageName : {"demo_01", "demo_test"}) {
        SCOPED_TRACE(stageName);
        const wvh::WVHStagesInfo* stage = wvh::WVHStagesData::Instance().FindByName(stageName);
        ASSERT_NE(stage, nullptr);
        const wvh::WVHMapRegionInfo* region = nullptr;
        regions.ForEach([&](const wvh::WVHMapRegionInfo& entry) {
            if (!region && stage->index >= entry.firstLevelID && stage->index <= entry.lastLevelID) region = &entry;
        });
        ASSERT_NE(region, nullptr);
        ASSERT_FALSE(region->ingameMusicTheme.empty());

        // The audio manager finds music by name among the music folder's files: the file
        // whose base name is the music's name.
        const std::string file = "music/" + region->ingameMusicTheme + ".ogg";
        ASSERT_TRUE(std::filesystem::exists(file)) << file;

        audio::BassAudio device{mixer::Output::Manual};
        device.Init("sounds/soundbank.lua", false);
        ASSERT_TRUE(device.IsInitialised());
        const audio::MusicSegments* segment = device.FindSegment(region->ingameMusicTheme);
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment->File, file);
        ASSERT_NE(device.PlayMusic(file, 1.0f, true), 0u);
        EXPECT_NEAR(device.GetMusicLength(), 8.0f, 0.05f);
        std::vector<float> out(2 * 8192);
        ASSERT_TRUE(device.GetMixer().Mix(out.data(), 8192));
        float peak = 0.0f;
        for (float v : out) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
    }
}

}  // namespace
