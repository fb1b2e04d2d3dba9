/*
 * Runs each sprite test inside a temporary working folder with an ImageGraphics as the process's
 * renderer. SetUp saves the current folder, the factory and the screen metrics before it replaces
 * them. TearDown resets the sprite state while that renderer still exists, then destroys it and
 * puts the saved values back. Names returned by WriteFile resolve because the temporary folder is
 * the current one.
 */
#include "tests/support/sprites/sprite_test_support.h"

#include <unistd.h>

#include <climits>

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/ui/skin/ui_skin.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace spritetest {

graphics::Image* ImageGraphics::LoadImageFromFile(const std::string& name) {
    // Called for its record alone, its null answer being dropped, so a name without a size is
    // still listed among the requested names.
    RecordingGraphics::LoadImageFromFile(name);
    const auto found = m_sizes.find(name);
    if (found == m_sizes.end()) return nullptr;
    return new SizedImage(name, found->second.first, found->second.second);
}

namespace {

std::unique_ptr<graphics::Graphics> MakeImageGraphics() { return std::make_unique<ImageGraphics>(); }

void ResetSpriteState() {
    ui::UISkin::GetInstance().Clear();
    ui::SpriteSet& set = ui::SpriteSet::GetInstance();
    set.Clear();
    set.SetLoadOnDemand(false);
    set.SetLanguageFolder("english");
    set.SetLoadProgressCallback(nullptr);
    ui::UISprite::s_DeferImageLoad = false;
    ui::UISprite::s_DeferSetLoad = false;
    ui::UISprite::s_TexelInsetSwitch = false;
}

}  // namespace

void SpriteTest::SetUp() {
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    m_previousFolder = previous;
    ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);

    m_previousFactory = graphics::Graphics::GetFactory();
    m_previousScreen = math::GetScreenMetrics();
    graphics::Graphics::Destroy();
    graphics::Graphics::SetFactory(&MakeImageGraphics);
    graphics::Graphics::Create();
    // The cast needs the instance to be an ImageGraphics, so the factory is set before Create.
    m_graphics = static_cast<ImageGraphics*>(graphics::Graphics::Instance());
    m_graphics->SetResolution(static_cast<uint32_t>(kScreenWidth), static_cast<uint32_t>(kScreenHeight));
    graphics::SetPixelOffsets(0, 0);
    SetPixelSnapping(false);
    ResetSpriteState();
}

void SpriteTest::TearDown() {
    ResetSpriteState();
    graphics::Graphics::Destroy();
    graphics::Graphics::SetFactory(m_previousFactory);
    math::SetScreenSize(m_previousScreen.width, m_previousScreen.height);
    // Empty when getcwd failed in SetUp, since gtest calls TearDown even after a fatal failure
    // there.
    if (!m_previousFolder.empty()) {
        EXPECT_EQ(chdir(m_previousFolder.c_str()), 0);
    }
}

std::string SpriteTest::WriteFile(const std::string& name, const std::string& text) {
    m_folder.Write(name, text);
    return name;
}

}  // namespace spritetest
