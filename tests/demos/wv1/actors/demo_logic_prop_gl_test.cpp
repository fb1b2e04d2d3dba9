// The demo's props with a logic on the offscreen device over the stand-in level (64 x 64
// pixel screen, tiles of 8 x 8 pixels from (8, 0)), drawn at a quarter of their size: the
// tea shelf's stock number in "BigFont", the crate filling the shelf up again, and the
// kiln's progress bar with its percentage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/graphics/graphics.h"
#include "engine/text/fonts/font_graphics_glue.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/font_shader_backend.h"
#include "engine/text/fonts/freetype_font.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/gl/ink_box.h"
#include "tests/support/wvh/demo_actor_data.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/prop/logics/wvh_progressive_state_changer.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_factory.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_refill.h"
#include "wvh/objects/prop/wvh_progress_bar.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace logic_prop_gl_test {

constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);
constexpr int kSize = static_cast<int>(dx9test::kSize);

using imagestest::Channel;
bool IsWhite(uint32_t argb) { return Channel(argb, 16) > 200 && Channel(argb, 8) > 200 && Channel(argb, 0) > 200; }
// The bar's fill colour (1, 0.55, 0.1).
bool IsOrange(uint32_t argb) {
    return Channel(argb, 16) > 200 && Channel(argb, 8) > 100 && Channel(argb, 8) < 180 && Channel(argb, 0) < 80;
}
int Px(float units) { return static_cast<int>(std::lround(units / kPixel)); }

// The box of white pixels; left > right when there are none.
struct Ink {
    int left = kSize, top = kSize, right = -1, bottom = -1, count = 0;
};
Ink WhiteInk(const std::vector<uint32_t>& pixels) {
    Ink ink;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!IsWhite(pixels[static_cast<size_t>(y * kSize + x)])) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ++ink.count;
        }
    }
    return ink;
}

class StockController : public testsupport::StandInController {
public:
    int32_t GetRefillStock() const override { return 3; }
};

class LogicPropGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        // The framework's shelf and crate, whatever kinds an earlier test's configuration added.
        wvh::WVHPropLogicFactory::Reset();
        const std::filesystem::path demo(WV_DEMO_DATA_DIR);
        const std::filesystem::path folder(Folder().Path());
        ASSERT_TRUE(testsupport::CopyDemoActorData(demo, Folder().Path()));
        std::error_code error;
        for (const char* sub : {"ui_img/logic_props", "effects"}) {
            std::filesystem::copy(
                demo / sub, folder / sub,
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
            ASSERT_FALSE(error) << sub << ": " << error.message();
        }
        for (const char* table : {"infos/props.lua", "infos/propstates.lua", "infos/items.lua", "infos/specialfx.lua"})
            ASSERT_TRUE(testsupport::CopyDemoFile(demo, folder, table)) << table;
        wvh::WVHPropData::Instance().Load();
        wvh::WVHPropStateData::Instance().Load();
        wvh::WVHItemData::Instance().Load();
        vfx::VFXSystemData::Instance().Load();
        for (const char* kind : {"TeaShelf", "TeaCrate", "Kiln"}) {
            wvh::WVHPropInfo* info = wvh::WVHPropData::Instance().FindByName(kind);
            ASSERT_NE(info, nullptr) << kind;
            info->scale = 0.25f;
        }
        bones::VAnimCache::Instance().Clear();
        ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));
        ui::SpriteSet::GetInstance().AddSet("ui_img/logic_props/sprites.lua", false);

        // "BigFont" in the demo's face, at a size that fits the small screen.
        m_previousFontFolder = fonts::FreetypeFont::GetSystemFontFolder();
        fonts::FreetypeFont::SetSystemFontFolder("/usr/share/fonts/truetype");
        fonts::InstallFontGraphicsGlue();
        ASSERT_NE(fonts::FontManager::Instance().AddFont("BigFont", "dejavu/DejaVuSans-Bold", 0, 10, false, 700, 0, 0), nullptr);

        const std::string layout = WriteFile("layout.lua",
                                             "Layout = { OriginX = 0.125, OriginY = 0, TileWidth = 0.125, "
                                             "TileHeight = 0.125, Tiles = '111111|111111|111111|111111|"
                                             "111111|111111' }");
        ASSERT_TRUE(m_Level.LoadLayout(layout));
        m_Level.SetController(&m_Controller);
    }
    void TearDown() override {
        m_Level.SetController(nullptr);
        fonts::FontManager::Instance().RemoveFont("BigFont");
        graphics::Graphics::SetFontFactory(nullptr);
        fonts::SetFontShaderBackend(nullptr);
        fonts::FreetypeFont::SetSystemFontFolder(m_previousFontFolder);
        m_Level.GetObjects().Clear();
        vfx::VFXSystem::Instance().Clear();
        ui::SpriteSet::GetInstance().Clear();
        bones::VAnimCache::Instance().Clear();
        wvh::WVHPropLogicFactory::Reset();
        ImagesGlTest::TearDown();
    }

    // A prop of the kind at the tile, in the level's lists, with its logic made.
    wvh::WVHProp& Prop(const std::string& kind, int tileX, int tileY) {
        auto ownedProp = std::make_unique<wvh::WVHProp>(&m_Level);
        auto* prop = ownedProp.get();
        prop->SetTypeName("PROP");
        prop->SetTilePosition(tileX, tileY);
        EXPECT_TRUE(prop->Init(kind));
        m_Level.AddObject(std::move(ownedProp));
        EXPECT_NE(prop->GetLogic(), nullptr) << kind;
        return *prop;
    }

    std::vector<uint32_t> Drawn(wvh::WVHProp& prop) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        prop.Render({0.0f, 0.0f}, 1.0f);
        Renderer().EndScene();
        return ReadBack();
    }

    testsupport::StandInLevel m_Level;
    StockController m_Controller;
    std::string m_previousFontFolder;
};

TEST_F(LogicPropGlTest, TheShelfShowsItsStockInBigFontAtItsBottomRightCorner) {
    wvh::WVHProp& shelf = Prop("TeaShelf", 3, 4);
    auto* stock = dynamic_cast<wvh::WVHPropLogicRefillable*>(shelf.GetLogic());
    ASSERT_NE(stock, nullptr);
    ASSERT_EQ(stock->GetStockText(), "3");
    const std::vector<uint32_t> pixels = Drawn(shelf);
    math::Vec2 min, max;
    shelf.GetAnimation().GetRenderBounds(min, max);
    ASSERT_LT(min.x, max.x);
    // The shelf's own pictures have no white: the white ink is the number, its top-left
    // corner 0.05 in from the shelf's bottom-right corner.
    const Ink ink = WhiteInk(pixels);
    ASSERT_GE(ink.count, 6);
    EXPECT_NEAR(ink.left, Px(max.x - 0.05f), 2);
    // The digit's ink begins a little below the top of its line.
    EXPECT_GE(ink.top, Px(max.y - 0.05f) - 1);
    EXPECT_LE(ink.top, Px(max.y - 0.05f) + 4);
    EXPECT_LT(ink.right - ink.left, 10) << "one digit";
    EXPECT_TRUE(fonts::FontManager::Instance().GetFont("BigFont")->GetPixelSnap()) << "snapping restored";
}

TEST_F(LogicPropGlTest, TheCrateFillsTheEmptiedShelfAgain) {
    wvh::WVHProp& shelf = Prop("TeaShelf", 3, 4);
    wvh::WVHProp& crate = Prop("TeaCrate", 1, 2);
    auto* stock = dynamic_cast<wvh::WVHPropLogicRefillable*>(shelf.GetLogic());
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetRefiller(), &crate);
    const std::vector<uint32_t> full = Drawn(shelf);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(stock->OnActivationStart(nullptr));
    EXPECT_TRUE(stock->OnActivationStart(nullptr)) << "empty";
    const std::vector<uint32_t> empty = Drawn(shelf);
    // Only the number changed: "3" became "0".
    const Ink fullInk = WhiteInk(full);
    const Ink emptyInk = WhiteInk(empty);
    ASSERT_GE(emptyInk.count, 6);
    EXPECT_NE(full, empty);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const size_t at = static_cast<size_t>(y * kSize + x);
            if (full[at] == empty[at]) continue;
            // The white cores and their anti-aliased rims.
            EXPECT_TRUE(x >= std::min(fullInk.left, emptyInk.left) - 2 &&
                        x <= std::max(fullInk.right, emptyInk.right) + 2 &&
                        y >= std::min(fullInk.top, emptyInk.top) - 2 &&
                        y <= std::max(fullInk.bottom, emptyInk.bottom) + 2)
                << x << "," << y;
        }
    }
    // The crate's completed activation: full again, drawn as at the start.
    crate.RunOnActivateComplete();
    EXPECT_EQ(stock->GetStock(), 3);
    EXPECT_EQ(Drawn(shelf), full);
}

TEST_F(LogicPropGlTest, TheKilnShowsItsProgressOnTheBarAboveIt) {
    m_Level.SetZoom(0.5f);  // the 64-pixel bar drawn 32 pixels wide
    wvh::WVHProp& kiln = Prop("Kiln", 3, 5);
    auto* changer = dynamic_cast<wvh::WVHProgressiveStateChanger*>(kiln.GetLogic());
    ASSERT_NE(changer, nullptr);
    wvh::WVHProgressBar* bar = changer->GetProgressBar();
    ASSERT_NE(bar, nullptr);
    const int left = Px(bar->GetPos().x);
    const int top = Px(bar->GetPos().y);
    const int width = Px(bar->GetSize().x);
    const int height = Px(bar->GetSize().y);
    ASSERT_EQ(width, 32);
    ASSERT_EQ(height, 8);
    math::Vec2 min, max;
    kiln.GetRenderBounds(min, max);
    EXPECT_NEAR(top + height, Px(min.y), 1) << "the bar sits on the kiln's top";
    EXPECT_NEAR(left + width / 2, Px((min.x + max.x) * 0.5f), 1);
    const auto at = [](const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y * kSize + x)];
    };

    // No progress yet: no bar.
    const std::vector<uint32_t> cold = Drawn(kiln);
    EXPECT_EQ(at(cold, left + 2, top + 2), dx9test::kBlack);

    // Six of its ten seconds, then the visit cut short.
    ASSERT_FALSE(changer->OnActivationStart(nullptr));
    for (int i = 0; i < 60; ++i) kiln.Tick(0.1f);
    changer->OnActivationCut();
    ASSERT_EQ(kiln.GetStateName().name, "KilnWarm");
    ASSERT_EQ(changer->GetProgress(), 60);
    const std::vector<uint32_t> warm = Drawn(kiln);
    // Filled from the left to 60 % (19 of 32 pixels), the trough beyond: the bar's last row
    // inside its frame, below the percentage.
    const int row = top + height - 2;
    for (int x = left + 1; x < left + 18; ++x) EXPECT_TRUE(IsOrange(at(warm, x, row))) << x;
    for (int x = left + 21; x < left + width - 1; ++x) {
        EXPECT_FALSE(IsOrange(at(warm, x, row))) << x;
        EXPECT_NE(at(warm, x, row), dx9test::kBlack) << x;
    }
    // "60%" in light ink over the bar, about its centre (the centred draw centres the line,
    // whose descent lies below the digits).
    Ink text;
    for (int y = top - 4; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const uint32_t p = at(warm, x, y);
            if (std::min({Channel(p, 16), Channel(p, 8), Channel(p, 0)}) <= 120) continue;
            text.left = std::min(text.left, x);
            text.right = std::max(text.right, x);
            text.top = std::min(text.top, y);
            text.bottom = std::max(text.bottom, y);
            ++text.count;
        }
    }
    ASSERT_GT(text.count, 10);
    EXPECT_NEAR((text.left + text.right) * 0.5f, left + width * 0.5f, 3.0f);
    EXPECT_NEAR((text.top + text.bottom) * 0.5f, top + height * 0.5f, 3.5f);
    EXPECT_GT(text.right - text.left, 10) << "three characters";
}

}  // namespace logic_prop_gl_test
