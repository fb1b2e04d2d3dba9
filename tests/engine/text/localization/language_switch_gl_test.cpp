// A language switch of the running game with the demo's tables and font sets: the fonts are
// rebuilt as FreeType fonts on the device renderer (an offscreen OpenGL window) from the
// DejaVu faces, and draw the new language's texts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/text/fonts/dx9_freetype_font.h"
#include "engine/text/fonts/font_graphics_glue.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/linebreak/rules.h"
#include "engine/text/localization/game_script.h"
#include "engine/text/localization/lang_manager.h"
#include "engine/text/localization/strman.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"
#include "tests/engine/graphics/dx9/dx9_test_support.h"
#include "tests/engine/graphics/screen_state_guard.h"

namespace {

// Window, back buffer and read-back share this size, and text positions are given as fractions of
// it.
constexpr uint32_t kWidth = 256;
constexpr uint32_t kHeight = 64;

// Brings up a hidden window and a real renderer, and puts back the process-wide state it replaces:
// working directory, font folder, graphics factory and instances.
class LanguageSwitchGlTest : public testing::Test {
protected:
    void SetUp() override {
        lang::Rules::Instance().SetLanguage("english");
        m_previousFolder = FreetypeFont::GetSystemFontFolder();
        FreetypeFont::SetSystemFontFolder("/usr/share/fonts/truetype");
        // The folder is saved before it is changed, so TearDown can return to it. The relative
        // table and font paths of the test resolve against the demo data folder.
        ASSERT_NE(getcwd(m_previousDir, sizeof(m_previousDir)), nullptr);
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);

        platform::WindowDesc desc;
        desc.title = "language tests";
        desc.width = kWidth;
        desc.height = kHeight;
        desc.hidden = true;
        std::string reason;
        m_window = platform::Window::Create(desc, &reason);
        ASSERT_NE(m_window, nullptr) << reason;
        m_handler.SetWindow(m_window.get());
        WindowState& state = m_handler.GetState();
        // The defaults overwrite the whole state, so the sizes have to be set after them.
        state = dx9test::DefaultWindowState();
        state.logicalWidth = state.backBufferWidth = kWidth;
        state.logicalHeight = state.backBufferHeight = kHeight;
        WindowHandler::SetInstance(&m_handler);
        GraphicsAppHooks::SetInstance(&m_hooks);
        m_screen = std::make_unique<testsupport::ScreenStateGuard>(static_cast<float>(kWidth),
                                                                    static_cast<float>(kHeight));

        // The old factory is saved before the new one is installed. An existing instance has to go
        // first, so that Create builds one with the new factory.
        m_previousFactory = Graphics::GetFactory();
        Graphics::Destroy();
        InstallDx9Graphics();
        InstallFontGraphicsGlue();
        Graphics::Create();
        m_graphics = dynamic_cast<Dx9Graphics*>(Graphics::Instance());
        ASSERT_NE(m_graphics, nullptr);
        ASSERT_TRUE(m_graphics->Init());
        ASSERT_TRUE(m_graphics->InitWindow(kWidth, kHeight, false, false));
        m_graphics->SetResolution(kWidth, kHeight);
        m_graphics->SetLetterboxOffset(0, 0);
        m_graphics->ResetRenderStates();
    }

    // Also runs when an ASSERT in SetUp failed, so it must cope with a half-finished setup.
    void TearDown() override {
        // Fonts go first, while the renderer that holds their textures still exists.
        FontManager::Instance().Shutdown();
        // m_graphics is null if SetUp stopped early, and a scene can still be open if a test ended
        // in the middle of drawing.
        if (m_graphics && m_graphics->IsInScene()) m_graphics->EndScene();
        Graphics::Destroy();
        Graphics::SetFactory(m_previousFactory);
        Graphics::SetFontFactory(nullptr);
        SetFontShaderBackend(nullptr);
        // These instances are members of the fixture, so the global pointers are cleared before
        // the members die.
        WindowHandler::SetInstance(nullptr);
        GraphicsAppHooks::SetInstance(nullptr);
        m_screen.reset();
        // The window outlives the renderer that draws into it.
        m_window.reset();
        FreetypeFont::SetSystemFontFolder(m_previousFolder);
        lang::Rules::Instance().SetLanguage("english");
        EXPECT_EQ(chdir(m_previousDir), 0);
    }

    // The text in white on black at (8, 8); how many pixels came out bright.
    int32_t DrawnPixels(Font& font, const std::u16string& text) {
        EXPECT_TRUE(m_graphics->BeginScene());
        m_graphics->Clear(0xFF000000, 1.0f, 0, true, true, true);
        // Pixel 8 becomes 8 / 256 = 0.03125 across and 8 / 64 = 0.125 down.
        font.DrawW(text, math::Vec2(8.0f / kWidth, 8.0f / kHeight), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFF);
        m_graphics->EndScene();
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        // One 32-bit value per pixel, so a row takes 256 * 4 = 1024 bytes.
        EXPECT_EQ(m_graphics->GetDevice()->ReadBackBuffer(pixels.data(), kWidth * 4), gpu::kOk);
        int32_t bright = 0;
        // The shift binds tighter than the mask, so this takes the green byte. With white text on
        // black one channel is enough: 0xFFC0C0C0 gives 192 and counts, while faint edge pixels of
        // 128 or less do not.
        for (uint32_t p : pixels)
            if ((p >> 8 & 0xFF) > 128) ++bright;
        return bright;
    }

    // The font of that name, checked to be a FreeType font that found its face.
    DX9FreetypeFont* FaceFont(const std::string& name) {
        // The cast gives null both for a missing font and for one of another kind; the caller
        // receives that null and has to check it before use.
        auto* font = dynamic_cast<DX9FreetypeFont*>(FontManager::Instance().GetFont(name));
        EXPECT_NE(font, nullptr) << name;
        if (!font) return nullptr;
        EXPECT_TRUE(font->HasFace()) << name;
        EXPECT_NE(font->GetTexture(), nullptr) << name;
        return font;
    }

    // Not owned: the object belongs to Graphics and is gone after Graphics::Destroy.
    Dx9Graphics* m_graphics = nullptr;

private:
    std::unique_ptr<platform::Window> m_window;
    dx9test::TestWindowHandler m_handler;
    dx9test::TestHooks m_hooks;
    Graphics::Factory m_previousFactory = nullptr;
    std::unique_ptr<testsupport::ScreenStateGuard> m_screen;
    std::string m_previousFolder;
    char m_previousDir[PATH_MAX] = {};
};

TEST_F(LanguageSwitchGlTest, SwitchingLanguageRebuildsTheDemoFontsFromTheDejaVuFaces) {
    lang::StrMan strings;
    lang::LangManager languages;
    languages.ListLanguages("localization/*.bin", "fonts/fonts.lua");
    ASSERT_EQ(languages.GetCount(), 2u);
    // Refers to the two objects above, so it is declared after them and destroyed before them.
    GameScript script(strings, languages);

    script.SetupLanguage("english", "");
    // Usable only until the next switch, which replaces the font; that is why it is drawn before
    // changing to French.
    DX9FreetypeFont* english = FaceFont("Default");
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(FontManager::Instance().GetDefaultFont(), english);
    EXPECT_EQ(strings.Get("CREDITS", u""), u"Credits");
    // A low floor that proves letters were drawn without pinning the exact shapes of the face.
    EXPECT_GT(DrawnPixels(*english, strings.Get("CREDITS", u"")), 40);
    // Taken after the first switch, so the count can show whether the second one leaves old fonts
    // behind.
    const size_t fontCount = FontManager::Instance().GetFontCount();

    script.SetupLanguage("French", "");
    EXPECT_EQ(strings.Get("CREDITS", u""), u"Crédits");
    EXPECT_EQ(lang::Rules::Instance().GetLanguage(), "french");
    EXPECT_EQ(FontManager::Instance().GetFontCount(), fontCount);  // replaced, not added
    DX9FreetypeFont* french = FaceFont("Default");
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(FontManager::Instance().GetDefaultFont(), french);
    // The accented letter comes from the face: more ink than the text without it.
    EXPECT_GT(DrawnPixels(*french, u"Crédits"), DrawnPixels(*french, u"Crdits"));

    // The result is not needed, as FaceFont itself checks the kind, the face and the texture.
    for (const char* name : {"SmallFont", "Mono", "title", "text"}) FaceFont(name);
    // Stops the test here, because the next line uses the pointer.
    ASSERT_NE(FontManager::Instance().GetFont("title"), nullptr);
    EXPECT_EQ(FontManager::Instance().GetFont("title")->GetHeight(), 48);
}

}  // namespace
