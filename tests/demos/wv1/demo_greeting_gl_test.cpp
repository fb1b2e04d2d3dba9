// The heroine greets the player: when the demo's level event starts in the shop, its start
// actions open a speech bubble over the chef in the "dialog" style, with the greeting of the
// English string table drawn by the game's fonts, and take it away again after its four
// seconds, all without an ERROR or BADDATA line. The shop runs on the offscreen device with a
// copy of the game's data folder, its fonts made from the DejaVu faces.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/wv1/wv1_config.h"
#include "demos/wv1/wv1_level.h"
#include "engine/core/log/logger.h"
#include "engine/gameflow/loading/asset_list.h"
#include "engine/text/fonts/font_shader_backend.h"
#include "engine/text/fonts/freetype_font.h"
#include "engine/text/fonts/font_graphics_glue.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/game_script.h"
#include "engine/text/localization/lang_manager.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/support/log_capture.h"
#include "tests/support/wvh/ui_makers.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/events/wvh_event_manager.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_factory.h"
#include "wvh/objects/wvh_obj_factory.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/ui/hints/wvh_autosize_window.h"
#include "wvh/ui/hints/wvh_dialog_bubble_ui.h"

namespace {

class DemoGreetingGlTest : public demotest::DemoShopGl {
protected:
    DemoGreetingGlTest()
        : demotest::DemoShopGl({"infos", "level", "vanim", "shaders", "ui", "ui_img", "effects", "anim", "fonts",
                                "localization"},
                               {}) {}

    void SetUp() override {
        demotest::DemoShopGl::SetUp();
        if (HasFatalFailure()) return;
        // Every sprite set the loading screen would read, the dialog pieces among them.
        std::vector<gameflow::AssetEntry> assets;
        ASSERT_TRUE(gameflow::AssetList::Load(assets, "infos/spritelist.lua",
                                              [](const std::string&, int32_t kind) { return kind == gameflow::kAssetSpriteSet; }));
        for (const gameflow::AssetEntry& entry : assets) ui::SpriteSet::GetInstance().AddSet(entry.name, false);

        fonts::InstallFontGraphicsGlue();
        m_previousFontFolder = fonts::FreetypeFont::GetSystemFontFolder();
        fonts::FreetypeFont::SetSystemFontFolder("/usr/share/fonts/truetype");
        m_languages.ListLanguages("localization/*.bin", "fonts/fonts.lua");
        lang::GameScript script(lang::StrMan::Instance(), m_languages);
        script.SetupLanguage("english", "");

        wv1::WV1Config::Install();
        wvh::WVHPropLogicFactory::Reset();
        // The level's event manager comes from the objects layer's maker.
        wvh::ConnectObjectsLayer();
        ui::UIManager::GetInstance().ForgetInvalidPanels();
    }
    void TearDown() override {
        uitest::DisconnectUiMakers();
        wvh::WVHConfig::SetInstance(nullptr);
        wvh::WVHPropLogicFactory::Reset();
        fonts::FontManager::Instance().Shutdown();
        lang::StrMan::Instance().Clear();
        graphics::Graphics::SetFontFactory(nullptr);
        fonts::SetFontShaderBackend(nullptr);
        fonts::FreetypeFont::SetSystemFontFolder(m_previousFontFolder);
        demotest::DemoShopGl::TearDown();
    }

    lang::LangManager m_languages;
    std::string m_previousFontFolder;
};

// The lines at ERROR or BADDATA, one a line.
std::string Complaints(const testsupport::LogCapture& log) {
    std::string lines;
    for (const testsupport::LogCapture::Entry& entry : log.Entries())
        if (entry.level == util::MSG_ERROR || entry.level == util::MSG_BADDATA) lines += entry.text + "\n";
    return lines;
}

TEST_F(DemoGreetingGlTest, TheHeroineGreetsThePlayerInASpeechBubbleAsTheLevelEventStarts) {
    testsupport::LogCapture log;
    wv1::WV1Level level;
    level.SetCamera({0.0f, 0.0f}, demotest::kZoom);
    ASSERT_TRUE(level.SetStage("demo_01"));
    // The shop's level event starts as a stage with it does: its start actions go to the chef.
    wvh::WVHEventManager* events = level.GetEventManager();
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(events->Init("DemoRush"));
    events->OnEnterLevel();
    // The chef starts the line in one frame and her bubble is placed in the next.
    level.Tick(0.1f);
    level.Tick(0.1f);

    wvh::WVHActor* chef = level.FindActor("Chef", false);
    ASSERT_NE(chef, nullptr);
    auto* bubble = dynamic_cast<wvh::WVHDialogBubbleUI*>(chef->GetDialogBubble());
    ASSERT_NE(bubble, nullptr) << Complaints(log);
    EXPECT_FALSE(bubble->IsFinished());
    EXPECT_TRUE(bubble->IsTimed());
    const wvh::WVHAutosizeWindow& window = bubble->GetWindow();
    EXPECT_TRUE(window.IsBuilt());
    EXPECT_EQ(window.GetText(), lang::StrMan::Instance().Get("txt_demo_greeting", u""));
    EXPECT_EQ(window.GetText(), u"Welcome to the shop! Let's get our first guests served.");
    // The frame has its pieces: it is wider than the text alone.
    EXPECT_GT(window.GetFrameMax().x - window.GetFrameMin().x, window.GetTextSize().x);
    // Drawn with the shop, at its zoom.
    Frame(level);

    // Four seconds on, the greeting has gone.
    for (int frame = 0; frame < 45; ++frame) level.Tick(0.1f);
    EXPECT_EQ(chef->GetDialogBubble(), nullptr);
    EXPECT_EQ(Complaints(log), "");
}

}  // namespace
