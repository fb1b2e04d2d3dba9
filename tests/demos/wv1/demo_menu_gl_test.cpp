// The demo game's main menu drawn for real: the panel from the demo's data folder on an
// offscreen OpenGL window of the menu's own size (1366 x 768), with the demo's DejaVu
// faces and its English texts. The drawn pixels are compared with the picture files the
// widgets show, before and after the pointer (driven through the real mouse state) moves
// onto a button and presses it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "demos/wv1/devtools/wv1_developer.h"
#include "engine/core/res/res_man.h"
#include "engine/gameflow/settings/settings_app_hooks.h"
#include "engine/graphics/atlas/atlas_cache.h"
#include "engine/graphics/images/alpha_mask_cache.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/input/mouse_state.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_host.h"
#include "platform/image/image_codec.h"
#include "tests/support/fonts/gl_font_test_support.h"
#include "tests/support/temp_dir.h"
#include "tools/bcolpack/source_text.h"
#include "tools/bcolpack/table_writer.h"

namespace demo_menu_gl_test {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr uint32_t kBlack = 0xFF000000;
constexpr int kTolerance = 10;  // filtering of stretched pictures

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A picture file of the data folder, decoded.
img::Picture Decode(const std::string& path) {
    const std::string bytes = ReadWhole(path);
    img::DecodedImage decoded;
    const img::Status status = img::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), decoded);
    EXPECT_EQ(status, img::Status::Ok) << path;
    if (status != img::Status::Ok || decoded.surfaces.empty()) return img::Picture(1, 1, img::Format::A8R8G8B8);
    return decoded.Surface(0, 0);
}

::testing::AssertionResult RgbNear(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>(actual >> shift & 0xFF);
        const int e = static_cast<int>(expected >> shift & 0xFF);
        if (a - e > kTolerance || e - a > kTolerance) {
            char text[64];
            std::snprintf(text, sizeof(text), "0x%06X, expected 0x%06X", actual & 0xFFFFFF, expected & 0xFFFFFF);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

class DemoMenuGl : public fonttest::GlFontTest {
protected:
    // The window (and screen) size in pixels; the menu is designed for 1366 x 768.
    explicit DemoMenuGl(uint32_t width = kWidth, uint32_t height = kHeight)
        : GlFontTest({.title = "main menu tests",
                      .width = width,
                      .height = height,
                      .fontFolder = "/usr/share/fonts/truetype",
                      .dataFolder = WV_DEMO_DATA_DIR,
                      .fontGlue = true}),
          m_Width(width),
          m_Height(height) {}

    void SetUp() override {
        GlFontTest::SetUp();
        ui::SpriteSet::GetInstance().Clear();
        ui::UISprite::s_TexelInsetSwitch = false;
        LoadEnglishTexts();
        // The demo's English fonts for the title and the other texts.
        fonts::FontManager& fonts = fonts::FontManager::Instance();
        ASSERT_NE(fonts.AddFont("title", "dejavu/DejaVuSans-Bold", 0, 48, false, 700, 0, 0), nullptr);
        ASSERT_NE(fonts.AddFont("text", "dejavu/DejaVuSans", 0, 24, false, 500, 0, 0), nullptr);

        m_previousHost = &ui::WidgetHost::Current();
        m_manager = std::make_unique<ui::UIManager>();
        m_mouse.Init();
        m_mouse.AddListener(m_manager.get());
        m_mouse.Update(0.0f);
        m_Menu = m_manager->AddPanel("ui/main_menu.ui");
        ASSERT_NE(m_Menu, nullptr);
        m_manager->Tick(0.0f);
    }
    void TearDown() override {
        m_mouse.Init();
        m_manager.reset();
        // The widget host before the test's manager made itself current is again.
        ui::WidgetHost::SetCurrent(m_previousHost);
        res::ResMan::Instance().DeleteAll();
        graphics::AlphaMaskCache::Instance().Shutdown();
        ui::SpriteSet::GetInstance().Clear();
        fonts::FontManager::Instance().Shutdown();
        lang::StrMan::Instance().Clear();
        GlFontTest::TearDown();
    }

    // The string table built from the demo's English source.
    void LoadEnglishTexts() {
        std::vector<bcolpack::SourceEntry> entries;
        std::string error;
        ASSERT_TRUE(bcolpack::ParseSource(ReadWhole("localization/english.txt"), entries, error)) << error;
        bcolpack::TableWriter table;
        for (const auto& entry : entries)
            table.AddRecord(std::u16string(entry.key.begin(), entry.key.end()), entry.text);
        ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(m_tables.Write("english.bin", table.GetBytes())));
    }

    ui::UIWidget* Child(const std::string& name) {
        ui::UIWidget* child = m_Menu->FindChild(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    std::vector<uint32_t> Draw() {
        EXPECT_TRUE(m_graphics->BeginScene());
        m_graphics->Clear(kBlack, 1.0f, 0, true, true, true);
        m_manager->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        fonts::FontManager::Instance().RenderCache();
        m_graphics->EndScene();
        return ReadBack();
    }

    // The drawn pixel at a point given as a fraction of the widget's rectangle.
    uint32_t DrawnAt(const std::vector<uint32_t>& pixels, const ui::UIWidget& widget, float fx, float fy) const {
        const math::Vec2 point = widget.GetPos() + math::Vec2(widget.GetSize().x * fx, widget.GetSize().y * fy);
        return PixelAt(pixels, point.x * static_cast<float>(m_Width), point.y * static_cast<float>(m_Height));
    }
    // The drawn pixel at a point in window pixels.
    uint32_t PixelAt(const std::vector<uint32_t>& pixels, float x, float y) const {
        return pixels[size_t(y) * m_Width + static_cast<uint32_t>(x)];
    }
    // The picture's texel at the same fraction of the picture.
    static uint32_t PictureAt(const std::string& file, float fx, float fy) {
        const img::Picture picture = Decode("ui/main_menu/" + file);
        return picture.GetArgb(static_cast<uint32_t>(fx * picture.width), static_cast<uint32_t>(fy * picture.height));
    }

    void Frame() {
        m_mouse.Update(1.0f / 60.0f);
        m_manager->Tick(1.0f / 60.0f);
    }
    void PointAt(const math::Vec2& point) {
        m_mouse.OnMouseMove(point);
        Frame();
    }

    input::Mouse& m_mouse = input::Mouse::GetInstance();
    uint32_t m_Width;
    uint32_t m_Height;
    std::unique_ptr<ui::UIManager> m_manager;
    ui::WidgetHost* m_previousHost = nullptr;
    ui::UIWidget* m_Menu = nullptr;
    testsupport::TempDir m_tables;
};

// Off the button's centred label, in the plate's fill.
constexpr float kPlateX = 0.15f;
constexpr float kPlateY = 0.5f;

TEST_F(DemoMenuGl, DrawsTheBackgroundButtonsAndTitleFromTheirPictures) {
    const std::vector<uint32_t> pixels = Draw();
    // The background, in a corner no widget covers.
    for (const auto& [fx, fy] : {std::pair{0.04f, 0.96f}, std::pair{0.96f, 0.04f}, std::pair{0.9f, 0.6f}})
        EXPECT_TRUE(RgbNear(DrawnAt(pixels, *Child("Background"), fx, fy), PictureAt("background.png", fx, fy)))
            << fx << "," << fy;
    for (const char* button : {"button_play", "button_settings", "button_exit"})
        EXPECT_TRUE(
            RgbNear(DrawnAt(pixels, *Child(button), kPlateX, kPlateY), PictureAt("button_off.png", kPlateX, kPlateY)))
            << button;

    // The title's letters in the title colour (0.96, 0.89, 0.76) inside the title's box.
    const ui::UIWidget& title = *Child("Title");
    int32_t letters = 0;
    for (float fy = 0.0f; fy < 1.0f; fy += 0.02f) {
        for (float fx = 0.0f; fx < 1.0f; fx += 0.005f) {
            if (RgbNear(DrawnAt(pixels, title, fx, fy), 0xFFF5E3C2)) ++letters;
        }
    }
    EXPECT_EQ(title.GetTextBlock().GetText(), u"Mabel's Thimbles");
    EXPECT_GT(letters, 100) << "the title is drawn";
}

TEST_F(DemoMenuGl, AButtonLightsUnderThePointerAndDarkensWhilePressed) {
    ui::UIWidget& play = *Child("button_play");
    ui::UIWidget& options = *Child("button_settings");
    PointAt(play.GetCenter());
    std::vector<uint32_t> pixels = Draw();
    EXPECT_TRUE(RgbNear(DrawnAt(pixels, play, kPlateX, kPlateY), PictureAt("button_over.png", kPlateX, kPlateY)));
    EXPECT_TRUE(RgbNear(DrawnAt(pixels, options, kPlateX, kPlateY), PictureAt("button_off.png", kPlateX, kPlateY)));

    m_mouse.OnMousePress(input::kMouseLeft);
    Frame();
    pixels = Draw();
    EXPECT_TRUE(RgbNear(DrawnAt(pixels, play, kPlateX, kPlateY), PictureAt("button_press.png", kPlateX, kPlateY)));

    // Away to the background: the button is back at rest.
    PointAt({0.04f, 0.96f});
    m_mouse.OnMouseRelease(input::kMouseLeft, 0);
    Frame();
    pixels = Draw();
    EXPECT_TRUE(RgbNear(DrawnAt(pixels, play, kPlateX, kPlateY), PictureAt("button_off.png", kPlateX, kPlateY)));
}

// The menu on screens of other shapes and sizes: the background, the buttons and the
// profile slots are fitted into one letterbox (the design scaled by one factor and centred), and
// what lies outside it is left as cleared.
struct ScreenCase {
    const char* name;
    uint32_t width, height;
};

class DemoMenuScreens : public DemoMenuGl, public ::testing::WithParamInterface<ScreenCase> {
protected:
    DemoMenuScreens() : DemoMenuGl(GetParam().width, GetParam().height) {}
};

TEST_P(DemoMenuScreens, BackgroundAndWidgetsShareOneLetterbox) {
    const float sw = static_cast<float>(m_Width), sh = static_cast<float>(m_Height);
    const float scale = std::min(sw / 1366.0f, sh / 768.0f);
    const float left = (sw - 1366.0f * scale) / 2.0f, top = (sh - 768.0f * scale) / 2.0f;
    const std::vector<uint32_t> pixels = Draw();

    // The background covers exactly the letterbox.
    const ui::UIWidget& background = *Child("Background");
    EXPECT_NEAR(background.GetPos().x * sw, left, 0.5f);
    EXPECT_NEAR(background.GetPos().y * sh, top, 0.5f);
    EXPECT_NEAR(background.GetSize().x * sw, 1366.0f * scale, 0.5f);
    EXPECT_NEAR(background.GetSize().y * sh, 768.0f * scale, 0.5f);
    for (const auto& [fx, fy] : {std::pair{0.04f, 0.96f}, std::pair{0.96f, 0.04f}, std::pair{0.9f, 0.6f}})
        EXPECT_TRUE(RgbNear(DrawnAt(pixels, background, fx, fy), PictureAt("background.png", fx, fy)))
            << fx << "," << fy;
    // Outside the letterbox nothing is drawn.
    if (top >= 2.0f) {
        EXPECT_TRUE(RgbNear(PixelAt(pixels, sw / 2.0f, top / 2.0f), kBlack));
        EXPECT_TRUE(RgbNear(PixelAt(pixels, sw / 2.0f, sh - top / 2.0f), kBlack));
    }
    if (left >= 2.0f) {
        EXPECT_TRUE(RgbNear(PixelAt(pixels, left / 2.0f, sh / 2.0f), kBlack));
        EXPECT_TRUE(RgbNear(PixelAt(pixels, sw - left / 2.0f, sh / 2.0f), kBlack));
    }

    // Every widget sits where the design puts it on the background, drawn from its picture.
    struct Placed {
        const char* name;
        float x, y, width, height;  // design pixels
    };
    for (const Placed& w : {Placed{"button_play", 523, 240, 320, 72}, Placed{"button_exit", 523, 416, 320, 72},
                            Placed{"profile1", 395, 530, 96, 96}, Placed{"levelprogress5", 865, 634, 116, 32}}) {
        SCOPED_TRACE(w.name);
        const ui::UIWidget& widget = *Child(w.name);
        EXPECT_NEAR(widget.GetPos().x * sw, left + w.x * scale, 0.5f);
        EXPECT_NEAR(widget.GetPos().y * sh, top + w.y * scale, 0.5f);
        EXPECT_NEAR(widget.GetSize().x * sw, w.width * scale, 0.5f);
        EXPECT_NEAR(widget.GetSize().y * sh, w.height * scale, 0.5f);
    }
    for (const char* button : {"button_play", "button_settings", "button_exit"})
        EXPECT_TRUE(
            RgbNear(DrawnAt(pixels, *Child(button), kPlateX, kPlateY), PictureAt("button_off.png", kPlateX, kPlateY)))
            << button;
    // The bottom row ends inside the background.
    const ui::UIWidget& volume = *Child("levelprogress1");
    EXPECT_LE((volume.GetPos().y + volume.GetSize().y) * sh, top + 768.0f * scale + 0.5f);
}

// The window sizes the game meets: the design's own, 5:4 and 4:3 desktops, and the design
// at 150 % and 50 % (what Scale[150] and Scale[50] open).
INSTANTIATE_TEST_SUITE_P(Screens, DemoMenuScreens,
                         ::testing::Values(ScreenCase{"Wide1366x768", 1366, 768},
                                           ScreenCase{"Square1280x1024", 1280, 1024},
                                           ScreenCase{"Classic1024x768", 1024, 768}, ScreenCase{"Scale150", 2049, 1152},
                                           ScreenCase{"Scale50", 683, 384}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

namespace {

// The application as far as the developer tools ask: cheats are allowed.
class DeveloperHooks : public gameflow::SettingsAppHooks {
public:
    DeveloperHooks() { SetInstance(this); }
    bool HasApplication() override { return true; }
    bool CheatsAllowed() override { return true; }
};

// The cheat panel's atlas view: the Play and Settings buttons are packed into one atlas page,
// which holds their pictures as the menu draws them; turning the view off lets them go.
TEST_F(DemoMenuGl, TheDeveloperAtlasViewPacksTwoMenuButtonsIntoAPage) {
    DeveloperHooks hooks;
    const std::vector<uint32_t> menu = Draw();
    wv1::DeveloperTools::Install();
    ASSERT_NE(gameflow::GameCheatUI::FindPage(wv1::DeveloperTools::kPage), nullptr);
    EXPECT_EQ(wv1::DeveloperTools::AtlasViewEntry(false, 0), "Atlas pages of two menu buttons: off");
    EXPECT_EQ(wv1::DeveloperTools::AtlasViewEntry(true, 0), "Atlas pages of two menu buttons: on");
    wv1::DeveloperTools::Tick(1.0f / 60.0f);

    graphics::AtlasCache& atlas = graphics::AtlasCache::Instance();
    ASSERT_EQ(atlas.GetPages().size(), 1u);
    graphics::ImageCache* page = atlas.GetPages()[0]->GetTarget();
    ASSERT_NE(page, nullptr);
    const std::unique_ptr<uint32_t[]> pixels = page->ReadPixels();
    ASSERT_NE(pixels, nullptr);
    for (const char* name : {"button_play", "button_settings"}) {
        const graphics::AtlasCache::AtlasEntry* entry = atlas.FindEntry(std::string("developer_") + name);
        ASSERT_NE(entry, nullptr) << name;
        ASSERT_EQ(entry->GetPage(), atlas.GetPages()[0].get()) << name;
        const ui::UIWidget& button = *Child(name);
        // The plate's fill at the same place of the button on the menu and in the page.
        const float x = static_cast<float>(entry->GetX()) + kPlateX * button.GetSize().x * m_Width;
        const float y = static_cast<float>(entry->GetY()) + kPlateY * button.GetSize().y * m_Height;
        const uint32_t inPage = pixels[static_cast<size_t>(y) * page->GetWidth() + static_cast<size_t>(x)];
        EXPECT_TRUE(RgbNear(inPage, DrawnAt(menu, button, kPlateX, kPlateY))) << name;
    }

    EXPECT_EQ(wv1::DeveloperTools::AtlasViewEntry(true, 0), "Atlas pages of two menu buttons: off");
    EXPECT_EQ(atlas.GetEntryCount(), 0u);
    wv1::DeveloperTools::Shutdown();
    EXPECT_EQ(gameflow::GameCheatUI::Instance().panel, nullptr);
}

}  // namespace

}  // namespace demo_menu_gl_test
