// What the demo's data names, loaded the way the game loads it, without an ERROR or BADDATA
// line: every stage of the Stages table with its shop, waypoints, customers and actors; every
// panel file of the ui folder (the panels the game's code opens among them); every sound the
// data or the game's code plays, found in the sound bank with its file (a walker's footsteps
// among the sound map's loops).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demos/wv1/audio/wv1_audio_data.h"
#include "demos/wv1/wv1_level.h"
#include "engine/core/script/read_lua.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/demos/wv1/demo_log_check.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/support/demo/prop_font.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "wvh/data/progress_tables.h"

namespace demo_references_test {

namespace fs = std::filesystem;

// The panels the game's code opens by file name (the popups it opens by a name of their own
// come from the same folder and load with the rest).
const char* const kCodePanels[] = {
    "ui/achievement.ui", "ui/addisplay.ui",    "ui/createprofile.ui",    "ui/credits.ui",       "ui/effects.ui",
    "ui/gamescreen.ui",  "ui/gameui.ui",       "ui/help.ui",             "ui/language.ui",      "ui/lists.ui",
    "ui/loading.ui",     "ui/main_menu.ui",    "ui/map.ui",              "ui/menu_item.ui",     "ui/menu_screen.ui",
    "ui/morehelp.ui",    "ui/pause.ui",        "ui/popup_dim.ui",        "ui/profile.ui",       "ui/prompt.ui",
    "ui/selectprofilepic.ui", "ui/settings.ui", "ui/show_achievement.ui", "ui/text_page.ui",    "ui/upgrade_item.ui",
    "ui/upgrade_menu.ui", "ui/widgets.ui",     "ui/yesno.ui",            "ui/endlevel.ui",      "ui/startlevel.ui",
    "ui/replaylevel.ui", "ui/story.ui",       "ui/media.ui"};

// The sound effects the engine, the framework and the game play by name.
const char* const kCodeSounds[] = {"button_press",
                                   "button_rollover",
                                   "ui_click",
                                   "sound_test",
                                   "screen_transition",
                                   "level_completed",
                                   "level_failed",
                                   "customer_becomes_annoyed",
                                   "customer_becomes_angry",
                                   "cat_hungry",
                                   "product_upgrade",
                                   "1star_score_reached",
                                   "2star_score_reached",
                                   "3star_score_reached",
                                   "coin1",
                                   "map_level_complete",
                                   "map_level_unlock",
                                   "map_avatar_move",
                                   "map_avatar_stop",
                                   "trophy_unlocked"};

// A sound name the data uses and the file and key that name it.
struct SoundUse {
    std::string name;
    std::string where;
};

// Every data file with one of the extensions, as paths relative to the data folder.
std::vector<fs::path> DataFiles(const std::vector<std::string>& extensions) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(WV_DEMO_DATA_DIR)) {
        if (!entry.is_regular_file()) continue;
        for (const std::string& extension : extensions)
            if (entry.path().extension() == extension) files.push_back(fs::relative(entry.path(), WV_DEMO_DATA_DIR));
    }
    return files;
}

// The sound names the data's scripts and panels give: "...Sound" and "...SFX" keys (file paths aside:
// those name files, not bank entries), play_sound actions and the third part of loop_anim.
// Footsteps are loops; the rest are sound effects.
void CollectDataSounds(std::vector<SoundUse>& effects, std::vector<SoundUse>& loops) {
    const std::regex key(R"re(\b(\w*(?:Sound|SFX))\s*=\s*"([^"]*)")re");
    const std::regex action(R"re(play_sound\[([^\]|,]+))re");
    const std::regex loopAnim(R"re(loop_anim\[[^\]|]*\|[^\]|]*\|([^\]|]+))re");
    for (const fs::path& file : DataFiles({".lua", ".ui"})) {
        const std::string text = testsupport::TempDir::Read((fs::path(WV_DEMO_DATA_DIR) / file).string());
        for (auto at = std::sregex_iterator(text.begin(), text.end(), key); at != std::sregex_iterator(); ++at) {
            const std::string name = (*at)[2];
            if (name.empty() || name.find('/') != std::string::npos) continue;
            SoundUse use{name, file.string() + " " + (*at)[1].str()};
            ((*at)[1] == "FootstepsSound" ? loops : effects).push_back(use);
        }
        for (const std::regex* pattern : {&action, &loopAnim})
            for (auto at = std::sregex_iterator(text.begin(), text.end(), *pattern); at != std::sregex_iterator(); ++at)
                effects.push_back({(*at)[1], file.string()});
    }
}

// The files the sound bank gives its entries, by entry name.
std::vector<std::pair<std::string, std::string>> BankFiles() {
    std::vector<std::pair<std::string, std::string>> files;
    script::ReadLua reader;
    if (!reader.Open("sounds/soundbank.lua")) return files;
    lua_State* state = reader.GetState();
    script::LuaStackGuard guard(state);
    lua_getglobal(state, "SoundBank");
    const int count = lua_istable(state, -1) ? static_cast<int>(lua_objlen(state, -1)) : 0;
    for (int row = 1; row <= count; ++row) {
        lua_rawgeti(state, -1, row);
        lua_getfield(state, -1, "Name");
        lua_getfield(state, -2, "Filename");
        files.emplace_back(lua_isstring(state, -2) ? lua_tostring(state, -2) : "",
                           lua_isstring(state, -1) ? lua_tostring(state, -1) : "");
        lua_pop(state, 3);
    }
    return files;
}

TEST(DemoReferences, EverySoundTheDataOrTheCodePlaysIsInTheBankWithItsFile) {
    scripttest::WorkingFolder folder(WV_DEMO_DATA_DIR);
    ASSERT_TRUE(folder.Ok());
    testsupport::LogCapture log;
    const wv1::WV1AudioData data;
    std::vector<SoundUse> effects, loops;
    CollectDataSounds(effects, loops);
    ASSERT_FALSE(effects.empty());
    for (const char* name : kCodeSounds) effects.push_back({name, "the code"});
    for (const SoundUse& use : effects) EXPECT_GE(data.FindSound(use.name), 0) << use.name << " (" << use.where << ")";
    for (const SoundUse& use : loops) EXPECT_GE(data.FindLoop(use.name), 0) << use.name << " (" << use.where << ")";

    const auto files = BankFiles();
    ASSERT_FALSE(files.empty());
    for (const auto& [name, file] : files) EXPECT_TRUE(fs::is_regular_file(file)) << name << ": " << file;
    EXPECT_EQ(demotest::ProblemLines(log), "");
}

// The whole data folder on the offscreen device, with the game's configuration and the font
// the props draw their numbers in (the game loads it with its fonts).
class DemoReferencesGl : public demotest::DemoShopGl {
protected:
    DemoReferencesGl()
        : DemoShopGl({"infos", "level", "vanim", "shaders", "ui", "ui_img", "effects", "anim", "fonts", "localization",
                      "img", "map", "framework", "cursors", "vfx", "cutscenes"},
                     {"ui_img/actors/sprites.lua", "ui_img/props/sprites.lua", "ui_img/hud/sprites.lua",
                      "ui_img/popup/sprites.lua", "ui_img/map/sprites.lua"}) {}

    void SetUp() override {
        DemoShopGl::SetUp();
        if (HasFatalFailure()) return;
        wv1::WV1Config::Install();
        ui::UIManager::GetInstance().ForgetInvalidPanels();
        m_font = std::make_unique<demorun::PropFont>(10);
        ASSERT_TRUE(m_font->Ok());
    }
    void TearDown() override {
        m_font.reset();
        uitest::DisconnectUiMakers();
        wvh::WVHConfig::SetInstance(nullptr);
        DemoShopGl::TearDown();
    }

    std::unique_ptr<demorun::PropFont> m_font;
};

TEST_F(DemoReferencesGl, EveryStageLoadsItsShopWithoutAProblemLine) {
    std::vector<std::string> stages;
    wvh::WVHStagesData::Instance().ForEach([&](const wvh::WVHStagesInfo& stage) { stages.push_back(stage.name.name); });
    ASSERT_GE(stages.size(), 5u);
    for (const std::string& stage : stages) {
        SCOPED_TRACE(stage);
        testsupport::LogCapture log;
        wv1::WV1Level level;
        EXPECT_TRUE(level.SetStage(stage)) << log.Text();
        EXPECT_GT(level.GetWidth(), 0);
        EXPECT_EQ(demotest::ProblemLines(log), "");
    }
}

TEST_F(DemoReferencesGl, EveryPanelFileLoadsWithoutAProblemLine) {
    std::set<std::string> loaded;
    for (const fs::path& file : DataFiles({".ui"})) {
        if (file.begin()->string() != "ui") continue;
        SCOPED_TRACE(file.string());
        testsupport::LogCapture log;
        EXPECT_NE(ui::UIManager::GetInstance().AddPanel(file.string()), nullptr);
        EXPECT_EQ(demotest::ProblemLines(log), "");
        loaded.insert(file.string());
    }
    for (const char* panel : kCodePanels) EXPECT_EQ(loaded.count(panel), 1u) << panel;
}

}  // namespace demo_references_test
