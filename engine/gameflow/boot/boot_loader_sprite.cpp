#include "engine/gameflow/boot/boot_loader_sprite.h"

#include "engine/core/math/colour.h"
#include "engine/core/math/vector.h"

namespace gameflow {

namespace {

// Full-screen modes of the page file.
constexpr int32_t kFullscreenStretch = 1;
constexpr int32_t kFullscreenCover = 2;

}  // namespace

BootLoaderSprite::BootLoaderSprite(BootLoader& owner) : BootLoaderState(owner) {}

BootLoaderSprite::~BootLoaderSprite() = default;

void BootLoaderSprite::SetImage(const std::string& name) {
    BootLoaderState::SetImage(name);
    // SetImageUV sizes the sprite to its picture and ticks it once with 0.
    m_sprite.SetImageUV(name, math::Vec2{0.0f, 0.0f}, math::Vec2{1.0f, 1.0f}, false);
}

bool BootLoaderSprite::IsValid() { return m_sprite.GetImage() != nullptr; }

void BootLoaderSprite::Tick(float dt) {
    BootLoaderState::Tick(dt);
    m_sprite.Tick(dt);
}

void BootLoaderSprite::Render() {
    const float a = GetAlpha();
    const uint32_t colour = ColorFromFloats(a, a, a, 1.0f);  // fades through black, never transparent

    math::Vec2 size{0.0f, 0.0f};
    m_sprite.GetSize(size, 1.0f);
    if (m_fullscreen && m_fullscreenMode == kFullscreenCover && size.x > 0.0f && size.y > 0.0f) {
        // The smaller side becomes the screen's; the other one runs past the screen edges.
        if (size.y / size.x >= 1.0f) {
            size = math::Vec2{1.0f, size.y / size.x};
        } else {
            size = math::Vec2{size.x / size.y, 1.0f};
        }
    }
    math::Vec2 position{0.5f - size.x / 2.0f, 0.5f - size.y / 2.0f};

    if (m_fullscreen && m_fullscreenMode != kFullscreenCover) {
        if (m_fullscreenMode == kFullscreenStretch) {
            position = math::Vec2{0.0f, 0.0f};
            size = math::Vec2{1.0f, 1.0f};
        }
        m_sprite.SetRect(position, size, 0.0f, colour);
        m_sprite.DrawFullScreen();
        return;
    }
    m_sprite.SetRect(position, size, 0.0f, colour);
    m_sprite.Draw();
}

}  // namespace gameflow
