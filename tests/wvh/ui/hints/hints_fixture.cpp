/*
 * Gives each dialog-window and tip test its own small world, and puts the process-wide state back
 * afterwards. SetUp enters the temporary folder, swaps in the recording renderer, registers fonts
 * and pictures, writes the Lua tables and only then makes the level. Later steps lean on earlier
 * ones: tables are opened by bare file name, so the folder change comes first, and pictures, fonts
 * and shader are added to the renderer just created. TearDown drops the level first, while the
 * renderer, fonts and sprites still exist.
 */
#include "tests/wvh/ui/hints/hints_fixture.h"

#include <unistd.h>

#include <climits>

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/fonts/font_test_support.h"
#include "tests/support/wvh/ui_makers.h"
#include "tools/bcolpack/table_writer.h"
#include "wvh/data/presentation_tables.h"

namespace hintstest {

namespace {

std::unique_ptr<graphics::Graphics> MakeHintsGraphics() { return std::make_unique<HintsGraphics>(); }

const char* const kFonts[] = {"smallfont", "mediumfont4", "bigfont"};

// Runs at both ends of a test because the sprite set and these switches are static: a value left
// behind would reach the next test.
void ResetSprites() {
    ui::SpriteSet& set = ui::SpriteSet::GetInstance();
    set.Clear();
    set.SetLoadOnDemand(false);
    ui::UISprite::s_DeferImageLoad = false;
    ui::UISprite::s_DeferSetLoad = false;
    ui::UISprite::s_TexelInsetSwitch = false;
}

}  // namespace

// The base class's font is discarded; the caller gets a TestFont, whose fixed character size makes
// the expected text sizes computable.
graphics::Graphics::FontOwner HintsGraphics::CreateFont(const std::string& name) {
    RecordingGraphics::CreateFont(name);
    return fonts::MakeFontOwner(new fonttest::TestFont(name));
}

void HintsTest::SetUp() {
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    m_previousFolder = previous;
    ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);

    m_previousFactory = graphics::Graphics::GetFactory();
    m_previousScreen = math::GetScreenMetrics();
    // The old instance must go and the factory be set before Create, since the static_cast below
    // relies on the new instance being a HintsGraphics.
    graphics::Graphics::Destroy();
    graphics::Graphics::SetFactory(&MakeHintsGraphics);
    graphics::Graphics::Create();
    m_graphics = static_cast<HintsGraphics*>(graphics::Graphics::Instance());
    m_graphics->SetResolution(static_cast<uint32_t>(kScreenWidth), static_cast<uint32_t>(kScreenHeight));
    graphics::SetPixelOffsets(0, 0);
    SetPixelSnapping(false);
    ResetSprites();
    auto shader = std::make_unique<testsupport::RecordingShader>();
    // The log is taken before the move, after which this pointer is null.
    shaderCalls = shader->SharedLog();
    m_graphics->AddShaderPackage("solid_color", std::move(shader));

    for (const char* font : kFonts)
        ASSERT_NE(fonts::FontManager::Instance().AddFont(font, "test", 0, 20, false, 400, 0, 0), nullptr);

    // Pieces of the two sets, one picture per piece.
    std::string sprites = "Sprites = {\n";
    const struct {
        const char* suffix;
        float width;
    } pieces[] = {{"_tl", kLeftWidth},   {"_t", kMiddleWidth},  {"_tr", kRightWidth}, {"_tip_l", kMiddleWidth},
                  {"_l", kLeftWidth},    {"_c", kMiddleWidth},  {"_r", kRightWidth},  {"_tip_r", kMiddleWidth},
                  {"_bl", kLeftWidth},   {"_b", kMiddleWidth},  {"_bt", kMiddleWidth}, {"_br", kRightWidth}};
    for (const char* set : {"box", "tip"}) {
        for (const auto& piece : pieces) {
            const std::string name = std::string(set) + piece.suffix;
            m_graphics->AddPicture(name + ".png", static_cast<uint32_t>(piece.width),
                                   static_cast<uint32_t>(kPieceHeight));
            // The table stays open here; the arrow's entry after the loops adds the closing brace.
            sprites += "  { Name = '" + name + "', ImageFile = '" + name + ".png', SpriteC = 1 },\n";
        }
    }
    m_graphics->AddPicture("arrow.png", 20, 30);
    sprites += "  { Name = 'arrow_move_down', ImageFile = 'arrow.png', SpriteC = 1 },\n}\n";
    WriteFile("sprites.lua", sprites);
    ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);

    WriteStyles(
        "{ Name = 'plain', SpriteSet = 'box' },\n"
        "{ Name = 'tiled', SpriteSet = 'box', Stretch = false },\n"
        "{ Name = 'tipbubble', SpriteSet = 'tip', HasTipPoint = true },\n");

    level = std::make_unique<wvh::WVHLevel>();
    level->SetCamera({0.0f, 0.0f}, kStepOneZoom);
}

void HintsTest::TearDown() {
    level.reset();
    uitest::DisconnectUiMakers();  // the tip tests connect the UI layer to make its tip popup
    lang::StrMan::Instance().Clear();
    for (const char* font : kFonts) fonts::FontManager::Instance().RemoveFont(font);
    ResetSprites();
    graphics::Graphics::Destroy();
    graphics::Graphics::SetFactory(m_previousFactory);
    math::SetScreenSize(m_previousScreen.width, m_previousScreen.height);
    if (!m_previousFolder.empty()) {
        EXPECT_EQ(chdir(m_previousFolder.c_str()), 0);
    }
}

// Returns the name unchanged so that a call can be nested in a loader's argument, as AddString
// does.
std::string HintsTest::WriteFile(const std::string& name, const std::string& text) {
    m_folder.Write(name, text);
    return name;
}

void HintsTest::WriteStyles(const std::string& entries) {
    WriteFile(wvh::WVHDialogStyleData::kFileName, "DialogStyles = {\n" + entries + "}\n");
    wvh::WVHDialogStyleData::Instance().Load();
}

// Clearing first means a second call replaces the earlier key instead of adding to it.
void HintsTest::AddString(const std::u16string& key, const std::u16string& text) {
    bcolpack::TableWriter table;
    table.AddRecord(key, text);
    lang::StrMan::Instance().Clear();
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(WriteFile("english.bin", table.GetBytes())));
}

}  // namespace hintstest
