/*
 * Gives each speech-bubble test a small world of its own and takes it down again. SetUp writes
 * pictures, a sprite list, a style and a string table into the temporary folder and loads them
 * into process-wide singletons, once the base fixture has started. MakeBubble then builds bubbles
 * on that shared state. TearDown empties the singletons, so nothing loaded here leaks into the
 * next test.
 */
#include "tests/wvh/ui/hints/dialog_bubble_fixture.h"

#include "engine/core/res/res_man.h"
#include "engine/graphics/images/alpha_mask_cache.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/sprite/sprite_set.h"
#include "platform/image/image_codec.h"
#include "tests/support/gl/images_test_support.h"
#include "tools/bcolpack/table_writer.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/ui/hints/wvh_autosize_window.h"

namespace speechtest {

namespace {

// Sets both the picture SetUp writes and the result of PieceSize, so expected positions follow a
// change here.
constexpr uint32_t kPiecePixels = 8;
const char* const kPieceSuffixes[] = {"_tl", "_t", "_tr", "_l", "_c", "_r", "_bl", "_b", "_br"};

}  // namespace

// Bases are constructed in the order the class lists them, so WorkingFolder must stay first for
// folder.Path() to be usable here.
DialogBubbleTest::DialogBubbleTest()
    : GlFontTest({.title = "speech bubble tests",
                  .width = kScreenWidth,
                  .height = kScreenHeight,
                  .fontFolder = "/usr/share/fonts/truetype/dejavu",
                  .dataFolder = folder.Path(),
                  .fontGlue = true}) {}

// A failed ASSERT leaves only the function it stands in, so the base's failure has to be checked
// before going on.
void DialogBubbleTest::SetUp() {
    GlFontTest::SetUp();
    if (HasFatalFailure()) return;
    folder.Write("img/piece.png",
                 imagestest::Encode(imagestest::Solid(kPiecePixels, kPiecePixels, kPieceColour), img::FileFormat::PNG));
    folder.Write("img/face.png", imagestest::Encode(imagestest::Solid(16, 16, 0xFFFF0000u), img::FileFormat::PNG));
    std::string sprites = "Sprites = {\n";
    // The nine names share one picture file; the prefix matches the style's SpriteSet, giving
    // 'bubble_tl' for the first.
    for (const char* suffix : kPieceSuffixes)
        sprites += std::string("  { Name = 'bubble") + suffix + "', ImageFile = 'img/piece.png', SpriteC = 1 },\n";
    sprites += "  { Name = 'face', ImageFile = 'img/face.png', SpriteC = 1 },\n}\n";
    folder.Write("sprites.lua", sprites);
    ui::SpriteSet::GetInstance().Clear();
    ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);

    folder.Write(wvh::WVHDialogStyleData::kFileName,
                 "DialogStyles = {\n"
                 "  { Name = 'speech', SpriteSet = 'bubble', TextOffsetX = 4, TextOffsetY = 4 },\n"
                 "}\n");
    wvh::WVHDialogStyleData::Instance().Load();

    fonts::FontManager& fonts = fonts::FontManager::Instance();
    ASSERT_NE(fonts.AddFont("smallfont", "DejaVuSans", 0, 14, false, 400, 0, 0), nullptr);
    ASSERT_NE(fonts.AddFont(wvh::WVHDialogBubbleUI::kOptionFont, "DejaVuSans-Bold", 0, 16, false, 700, 0, 0),
              nullptr);

    bcolpack::TableWriter table;
    // A question's answers come from these two entries, while HELLO serves the dialog actions;
    // MakeBubble passes its text directly.
    table.AddRecord(u"YES_TXT", u"Yes");
    table.AddRecord(u"NO_TXT", u"No");
    table.AddRecord(u"HELLO", u"Hello there");
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(folder.Write("english.bin", table.GetBytes())));

    m_Level.SetZoom(1.0f);
    m_Level.SetView({-0.5f, -0.6f}, 1.0f);
}

void DialogBubbleTest::TearDown() {
    // The level's actors own bubbles whose images belong to the renderer: they go first.
    m_Level.GetObjects().Clear();
    lang::StrMan::Instance().Clear();
    fonts::FontManager::Instance().RemoveFont("smallfont");
    fonts::FontManager::Instance().RemoveFont(wvh::WVHDialogBubbleUI::kOptionFont);
    ui::SpriteSet::GetInstance().Clear();
    res::ResMan::Instance().DeleteAll();
    graphics::AlphaMaskCache::Instance().Shutdown();
    GlFontTest::TearDown();
    // Later suites read the demo's styles again; this folder's go with it.
    wvh::WVHDialogStyleData::Instance().Load();
}

std::unique_ptr<wvh::WVHDialogBubbleUI> DialogBubbleTest::MakeBubble(const std::string& placement, float timeout,
                                                                     bool branch, const std::string& picture,
                                                                     const math::Vec2* worldPoint) {
    auto bubble = std::make_unique<wvh::WVHDialogBubbleUI>(&m_Level);
    // EXPECT, because ASSERT cannot be used in a function that returns a value; after a failed
    // Init the caller still gets the bubble.
    EXPECT_TRUE(bubble->Init(nullptr, u"Hello there", kStyle, timeout, branch, picture, placement));
    if (worldPoint) bubble->UpdatePosition(*worldPoint, false);
    return bubble;
}

math::Vec2 DialogBubbleTest::PieceSize() {
    // Screen fractions, so a square piece has unequal sides: 8 / 512 = 0.015625 across and 8 / 256
    // = 0.03125 down.
    return {static_cast<float>(kPiecePixels) / kScreenWidth, static_cast<float>(kPiecePixels) / kScreenHeight};
}

}  // namespace speechtest
