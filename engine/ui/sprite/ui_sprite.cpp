/*
 * Gives a sprite its picture, either shared from a SpriteSet entry or loaded from an image file
 * for this sprite alone. SetImage chooses between the two, and Tick completes loads that were put
 * off, takes the current frame's UVs from the entry and moves the animation on. A sprite holding
 * an entry has raised its useCount by one, and DropPicture gives that one back, so changes of
 * m_spriteInstance have to keep the two in step. m_image is a plain pointer into the entry or into
 * m_ownedImage and owns nothing.
 */
#include "engine/ui/sprite/ui_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/res/res_man.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/images/image.h"
#include "engine/graphics/images/surface.h"
#include "engine/ui/sprite/sprite_instance.h"
#include "engine/ui/sprite/sprite_set.h"

namespace ui {

// Holds back both kinds of picture: image files are not loaded and entries are not initialised by
// SetImage.
bool UISprite::s_DeferImageLoad = false;
// Holds back only the entries' Init in SetImage; image files still load.
bool UISprite::s_DeferSetLoad = false;
bool UISprite::s_TexelInsetSwitch = false;

namespace {

// A file name as sprites take them: longer than four characters with a three-letter
// extension ("a.png").
bool IsImageFileName(const std::string& name) {
    // "a.png" has its dot at position 5 - 4 = 1 and passes; ".png" is too short, and "a.jpeg" has
    // a letter at that place.
    return name.size() > 4 && name[name.size() - 4] == '.';
}

bool AnyDeferral() { return UISprite::s_DeferImageLoad || UISprite::s_DeferSetLoad; }

}  // namespace

UISprite::UISprite() = default;

UISprite::~UISprite() { Release(); }

UISprite::UISprite(const UISprite& other) { CopyFrom(other); }

UISprite& UISprite::operator=(const UISprite& other) {
    if (this != &other) {
        // Gives back the old entry's count and the hit mask first, because CopyFrom overwrites
        // those pointers without freeing anything.
        Release();
        CopyFrom(other);
    }
    return *this;
}

// Expects a sprite that holds no entry and no hit mask: a new one, or one after Release.
void UISprite::CopyFrom(const UISprite& other) {
    m_name = other.m_name;
    m_uv1 = other.m_uv1;
    m_uv2 = other.m_uv2;
    m_texelInset = other.m_texelInset;
    m_position = other.m_position;
    m_size = other.m_size;
    m_colour = other.m_colour;
    m_rotation = other.m_rotation;
    m_ownImage = other.m_ownImage;
    m_additive = other.m_additive;
    m_pointSampling = other.m_pointSampling;
    m_insetEnabled = other.m_insetEnabled;
    m_insetForced = other.m_insetForced;
    m_flipU = other.m_flipU;
    m_localized = other.m_localized;
    m_mirroredU = other.m_mirroredU;
    m_mirroredV = other.m_mirroredV;
    m_animTime = other.m_animTime;
    m_orientation = other.m_orientation;
    m_paused = other.m_paused;
    m_loop = other.m_loop;
    m_cycles = other.m_cycles;
    m_image = nullptr;
    m_ownedImage.reset();
    m_spriteInstance = nullptr;
    m_hitMask = nullptr;

    if (other.m_spriteInstance) {
        m_spriteInstance = other.m_spriteInstance;
        // The copy counts as a user of its own, matched by its own DropPicture.
        ++m_spriteInstance->useCount;
        m_image = other.m_image;
    } else if (other.m_ownedImage) {
        // The surface is the resource manager's: a second handle on it costs no texture.
        if (graphics::Graphics* graphics = graphics::Graphics::Instance()) {
            // If this yields no image, the copied name remains and Tick tries the load again.
            m_ownedImage.reset(graphics->LoadImageFromFile(other.m_ownedImage->GetName()));
            m_image = m_ownedImage.get();
        }
    }
    // The mask is built anew rather than shared, since each sprite frees its own.
    if (other.m_hitMask) BuildHitMask();
}

// Leaves the hit mask alone, so SetImage can see that one was wanted and rebuild it for the new
// picture. Release drops both.
void UISprite::DropPicture() {
    if (m_spriteInstance) {
        --m_spriteInstance->useCount;
        m_spriteInstance = nullptr;
    }
    m_ownedImage.reset();
    m_image = nullptr;
}

void UISprite::Release() {
    DropPicture();
    FreeHitMask();
}

void UISprite::SetImage(const std::string& name) {
    if (name.empty()) {
        Release();
        m_ownImage = false;
        m_name.clear();
        m_localized = false;
        return;
    }
    m_texelInset = math::Vec2(0.0f, 0.0f);
    m_ownImage = false;

    // Entries come first: a name found in the set is never treated as a file, even if it looks
    // like one.
    if (SpriteInstance* entry = SpriteSet::GetInstance().GetSprite(name)) {
        // Init does nothing when the image is present, so setting a loaded entry is cheap.
        if (!AnyDeferral()) entry->Init();
        // The entry is counted before the old one is let go, so that setting the same
        // name again never lets its count touch 0 in between.
        ++entry->useCount;
        DropPicture();
        m_spriteInstance = entry;
        m_animTime = 0.0f;
        m_image = entry->GetImage();
        m_cycles = 0;
        m_localized = entry->Has(SpriteInstance::kLocalized);
        m_texelInset = entry->texelInset;
    } else {
        if (!IsImageFileName(name)) {
            Release();
            return;
        }
        DropPicture();
        m_ownImage = true;
        graphics::Graphics* graphics = graphics::Graphics::Instance();
        // When this is skipped, m_image stays null while the name is stored below; that pair is
        // how Tick recognises a load still to be done.
        if (!s_DeferImageLoad && graphics) {
            m_ownedImage.reset(graphics->LoadImageFromFile(name));
            if (!m_ownedImage) {
                Release();
                LOG_ERROR << "Unable to load image " << name << " into the UI sprite";
                return;
            }
            m_image = m_ownedImage.get();
            if (m_image->GetWidth() > 0 && m_image->GetHeight() > 0) {
                // Half a pixel in UV units: for a picture 256 pixels wide, 0.5 / 256 = 0.00195.
                m_texelInset = math::Vec2(SpriteSet::kTexelInset / static_cast<float>(m_image->GetWidth()),
                                          SpriteSet::kTexelInset / static_cast<float>(m_image->GetHeight()));
                m_uv1 = math::Vec2(0.0f, 0.0f);
                m_uv2 = math::Vec2(1.0f, 1.0f);
            }
        }
    }
    // Stored last, so the returns above for an unusable name or a failed load keep the earlier
    // name.
    m_name = name;
    if (m_hitMask) BuildHitMask();
}

bool UISprite::SetImageUV(const std::string& name, const math::Vec2& uv1, const math::Vec2& uv2, bool additive) {
    if (name.empty()) {
        Release();
        return false;
    }
    SetImage(name);
    // Measured before the caller's UVs are stored, so a freshly loaded image file is measured over
    // its full rectangle. Without an image, m_size keeps its value.
    GetSize(m_size, 1.0f);
    m_uv1 = uv1;
    m_uv2 = uv2;
    m_additive = additive;
    m_pointSampling = false;
    m_mirroredU = false;
    m_mirroredV = false;
    // For an entry this replaces the UVs just stored by those of the current frame; the caller's
    // rectangle lasts only for image files. A step of 0 does not move the animation.
    if (!AnyDeferral()) Tick(0.0f);
    if (m_hitMask) BuildHitMask();
    return true;
}

// Prefers a set entry named like the file: "icons/star.png" looks up "star" and uses it if found,
// otherwise the full path is kept.
bool UISprite::SetImageByBaseName(const std::string& path, bool additive, bool buildMask) {
    std::string name = path;
    if (!path.empty()) {
        const size_t slash = path.rfind('/');
        std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        const size_t dot = base.rfind('.');
        if (dot != std::string::npos) base.erase(dot);
        if (SpriteSet::GetInstance().GetSprite(base)) name = base;
    }
    const bool set = SetImageUV(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), additive);
    if (set && m_image && buildMask && !m_hitMask) BuildHitMask();
    // SetImageUV returns true for any name that is not empty, so the image itself is tested too. A
    // load put off with no image yet therefore gives false.
    return set && m_image != nullptr;
}

void UISprite::UnloadImage() {
    if (m_spriteInstance) {
        // The entry is shared, so this concerns the other sprites that show it as well.
        m_spriteInstance->Unload();
        m_image = m_spriteInstance->GetImage();
    } else if (m_ownImage && m_image) {
        res::ResMan::Instance().Unload(m_image->GetName());
        FreeHitMask();
    }
}

std::string UISprite::GetImageName() const {
    if (graphics::Image* image = GetImage()) {
        if (graphics::Surface* surface = image->GetSurface()) return surface->GetName();
        return image->GetName();
    }
    return m_name;
}

void UISprite::SetRect(const math::Vec2& position, const math::Vec2& size, float rotation, uint32_t colour) {
    m_position = position;
    m_size = size;
    m_rotation = rotation;
    m_colour = colour;
}

// In fractions of the screen: half of a 256 pixel wide picture on a screen 1280 wide gives 0.5 *
// 256 / 1280 = 0.1. For an image file the result is negative where uv2 lies below uv1;
// GetImageRectSize takes the absolute value instead. Without an image, `out` is unchanged.
void UISprite::GetSize(math::Vec2& out, float scale) const {
    if (m_spriteInstance) {
        if (!m_spriteInstance->GetImage()) return;
        math::Vec2 frame;
        m_spriteInstance->GetFrameSize(frame);
        out = frame * scale;
        return;
    }
    if (!m_image) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    out = math::Vec2((m_uv2.x - m_uv1.x) * static_cast<float>(m_image->GetWidth()) / screen.width * scale,
                     (m_uv2.y - m_uv1.y) * static_cast<float>(m_image->GetHeight()) / screen.height * scale);
}

// Asks the entry each time, because its image can be loaded or deleted after m_image was last
// copied from it.
graphics::Image* UISprite::GetImage() const { return m_spriteInstance ? m_spriteInstance->GetImage() : m_image; }

math::Vec2 UISprite::GetImageRectSize() const {
    const graphics::Image* image = GetImage();
    if (!image) return math::Vec2(0.0f, 0.0f);
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    return math::Vec2(std::fabs((m_uv2.x - m_uv1.x) * static_cast<float>(image->GetWidth()) / screen.width),
                      std::fabs((m_uv2.y - m_uv1.y) * static_cast<float>(image->GetHeight()) / screen.height));
}

// Whole turns count as none: 720 leaves 0, while -90 leaves 90 after the absolute value.
bool UISprite::HasRotation() const { return std::fabs(std::fmod(m_rotation, 360.0f)) > 0.00001f; }

bool UISprite::Tick(float dt) {
    // A paused sprite still runs the rest, so its image and UVs stay current while the time stands
    // still.
    if (m_paused) dt = 0.0f;
    if (!m_spriteInstance) {
        if (m_image)
            m_image->Tick();
        else if (!m_name.empty())
            SetImage(m_name);  // a deferred load
        // Without an entry the result is always false; with one, false means that a cycle of
        // several frames has just completed.
        return false;
    }
    if (!m_spriteInstance->GetImage()) m_spriteInstance->Init();
    m_image = m_spriteInstance->GetImage();
    // Read before Advance, so the UVs belong to the time before this step and the first tick after
    // SetImage shows the frame at time 0.
    m_spriteInstance->GetFrameUV(m_animTime, m_uv1, m_uv2);
    m_mirroredU = false;
    m_mirroredV = false;
    return m_spriteInstance->Advance(m_cycles, m_animTime, dt, m_loop);
}

int32_t UISprite::GetFrame() const {
    if (!m_spriteInstance || m_spriteInstance->frameCount <= 0) return 0;
    // At 10 frames per second and time 0.75 this is 7; with 4 frames the remainder is 3. A
    // negative time gives a negative remainder, which the last line lifts into range: -2 becomes
    // 2.
    const int32_t frame = static_cast<int32_t>(static_cast<float>(m_spriteInstance->frameRate) * m_animTime);
    const int32_t n = frame % m_spriteInstance->frameCount;
    return n < 0 ? n + m_spriteInstance->frameCount : n;
}

// A sprite without an entry reports one second.
float UISprite::GetAnimLength() const { return m_spriteInstance ? m_spriteInstance->GetDuration() : 1.0f; }

uint32_t ColorSetAlpha(uint32_t colour, float alpha) {
    const float clamped = std::clamp(alpha, 0.0f, 1.0f);
    const uint32_t byte = static_cast<uint32_t>(clamped * 255.0f);
    return (colour & 0x00FFFFFFu) | (byte << 24);
}

}  // namespace ui
