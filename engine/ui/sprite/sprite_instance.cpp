/*
 * Loads one picture entry on demand and works out which part of the picture a sprite shows at a
 * given time. Init loads the file chosen by GetImagePath, then FitToImage corrects the clips and
 * the frame grid and computes uv1 and uv2, which GetFrameUV and GetFrameSize read. Playback time
 * and cycle count belong to the caller: Advance moves them, and GetFrameUV turns the time into a
 * frame.
 */
#include "engine/ui/sprite/sprite_instance.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/res/res_man.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/vfs/vfs.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/images/image.h"
#include "engine/graphics/images/surface.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace ui {

namespace {

// Cuts from the front, so a path that is too long loses leading folders and keeps its file name
// and extension.
std::string KeepTail(const std::string& text) {
    if (text.size() <= SpriteInstance::kMaxNameLength) return text;
    return text.substr(text.size() - SpriteInstance::kMaxNameLength);
}

// Puts the process-wide mipmap switch back when a load is done.
class MipmapScope {
public:
    // The switch is only ever turned on here: if it was on already, it stays on for an entry
    // without kForceMipmap.
    explicit MipmapScope(bool on) : m_previous(graphics::GetMipmapSwitch()) { graphics::SetMipmapSwitch(m_previous || on); }
    ~MipmapScope() { graphics::SetMipmapSwitch(m_previous); }
    MipmapScope(const MipmapScope&) = delete;
    MipmapScope& operator=(const MipmapScope&) = delete;

private:
    bool m_previous;
};

}  // namespace

SpriteInstance::SpriteInstance() = default;
SpriteInstance::~SpriteInstance() = default;

void SpriteInstance::SetName(const std::string& name) { m_name = KeepTail(name); }

void SpriteInstance::SetImageFile(const std::string& file) { m_imageFile = KeepTail(file); }

void SpriteInstance::SetImage(std::unique_ptr<graphics::Image> image) { m_image = std::move(image); }

void SpriteInstance::DropImage() { m_image.reset(); }

// A localized entry keeps only the file name of its path. With the language folder "german",
// "ui/Flag.png" becomes "german/flag.png" if that file exists, else "english/flag.png". The
// fallback is not checked, so a missing file shows up as a failed load in Init.
std::string SpriteInstance::GetImagePath() const {
    if (!Has(kLocalized)) return m_imageFile;
    const size_t slash = m_imageFile.find_last_of("/\\");
    const std::string fileName = slash == std::string::npos ? m_imageFile : m_imageFile.substr(slash + 1);
    const std::string localized = util::ToLower(SpriteSet::GetInstance().GetLanguageFolder() + "/" + fileName);
    if (vfs::VFS::Instance().FileExists(localized)) return localized;
    return util::ToLower("english/" + fileName);
}

// Does nothing once an image is held or a load has failed, so a missing file is not tried again on
// each call. Having no Graphics instance counts as a failure too.
void SpriteInstance::Init() {
    if (m_image || Has(kLoadFailed)) return;
    // A deferred load is not a failed one: the entry loads when a sprite next asks.
    if (UISprite::s_DeferImageLoad) return;
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (graphics) {
        MipmapScope mipmaps(Has(kForceMipmap));
        m_image.reset(graphics->LoadImageFromFile(GetImagePath()));
    }
    if (!m_image) {
        Set(kLoadFailed, true);
        return;
    }
    // Unload passes over kForce entries as well, so the two places must agree.
    if (Has(kForce) && m_image->GetSurface()) m_image->GetSurface()->SetResident(true);
    FitToImage();
}

// Needs a loaded image. The clips are corrected first because uv2 is computed from them, and the
// ClipY check already sees the corrected clipX.
void SpriteInstance::FitToImage() {
    const int32_t w = static_cast<int32_t>(m_image->GetWidth());
    const int32_t h = static_cast<int32_t>(m_image->GetHeight());
    width = w;
    height = h;
    CheckClip(clipX, w, h, clipY, true);
    CheckClip(clipY, h, w, clipX, false);

    // Keeps every frame number inside the grid. Eight frames on a 1 by 1 grid become one row of 8,
    // or one column with kColumnOrder; eight frames on a 3 by 2 grid are cut to 6.
    if (frameCount > 1 && gridU * gridV < frameCount) {
        if (gridU == 1 && gridV == 1) {
            if (Has(kColumnOrder))
                gridV = frameCount;
            else
                gridU = frameCount;
        } else {
            frameCount = gridU * gridV;
            LOG_BADDATA << "Error: " << m_imageFile << " SpriteC or GridU/GridV are incorrect!";
        }
    }

    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    texelInset = math::Vec2(SpriteSet::kTexelInset / fw, SpriteSet::kTexelInset / fh);
    uv1 = math::Vec2(0.0f, 0.0f);
    // A clip of 64 on a width of 256 gives 0.75. The clamp matters for localized entries, whose
    // clip may still exceed the picture after CheckClip and would give a negative value.
    uv2 = math::Vec2(std::clamp((fw - clipX) / fw, 0.0f, 1.0f), std::clamp((fh - clipY) / fh, 0.0f, 1.0f));
    if (frameCount <= 1) {
        // Animated entries mirror each frame instead (GetFrameUV).
        if (Has(kFlipU)) std::swap(uv1.x, uv2.x);
        if (Has(kFlipV)) std::swap(uv1.y, uv2.y);
    }
}

// The clip of one axis against the picture's size on that axis. A clip of half the picture
// or more is only worth a warning, except for a square picture that is not also cut to half
// or less on the other axis (frames laid out in a square sheet).
void SpriteInstance::CheckClip(int32_t& clip, int32_t size, int32_t otherSize, int32_t otherClip,
                               bool horizontal) {
    const char* axis = horizontal ? "ClipX" : "ClipY";
    // Doubling in 64 bits cannot overflow. A 512 by 512 picture with ClipX 300 and ClipY 100 gives
    // no warning, since 512 is more than 200.
    if (2 * static_cast<int64_t>(clip) >= size) {
        if (clip >= size) {
            LOG_ERROR << "Error: " << m_imageFile << " " << axis
                      << (horizontal ? " equal to or more than width!" : " equal to or more than height!");
            if (!Has(kLocalized)) clip = 0;
        } else if (!(size == otherSize && otherSize > 2 * otherClip)) {
            LOG_WARNING << "Warning: " << m_imageFile << " " << axis
                        << (horizontal ? " more than half image width, could have cropped further!"
                                       : " more than half image height, could have cropped further!");
        }
    } else if (clip < 0) {
        clip = 0;
        LOG_BADDATA << "Error: " << m_imageFile << " " << axis << " is negative!";
    }
}

void SpriteInstance::Unload() {
    if (Has(kForce) || !m_image) return;
    // The release goes through the resource manager by image name; m_image itself is kept.
    res::ResMan::Instance().Unload(m_image->GetName());
}

float SpriteInstance::GetDuration() const {
    // Without a frame rate each frame counts as one second, which also avoids dividing by zero.
    if (frameRate <= 0) return static_cast<float>(frameCount);
    return static_cast<float>(frameCount) / static_cast<float>(frameRate);
}

void SpriteInstance::GetFrameUV(float time, math::Vec2& outUV1, math::Vec2& outUV2) const {
    if (frameCount <= 1) {
        outUV1 = uv1;
        outUV2 = uv2;
        return;
    }
    const int32_t columns = std::max(gridU, 1);
    const int32_t rows = std::max(gridV, 1);
    // Eight frames at 10 per second show frame 3 at 0.35 s, or frame 4 with kReverseAnim. A
    // negative time leaves a negative remainder, which the next line brings back into range.
    int32_t n = static_cast<int32_t>(static_cast<float>(frameRate) * time) % frameCount;
    if (n < 0) n += frameCount;
    if (Has(kReverseAnim)) n = frameCount - n - 1;
    int32_t column;
    int32_t row;
    // On a grid of 4 columns and 2 rows, frame 3 is column 1, row 1 in column order, and column 3,
    // row 0 otherwise.
    if (Has(kColumnOrder)) {
        column = n / rows;
        row = n % rows;
    } else {
        column = n % columns;
        row = n / columns;
    }
    const math::Vec2 cell((uv2.x - uv1.x) / static_cast<float>(columns), (uv2.y - uv1.y) / static_cast<float>(rows));
    outUV1 = math::Vec2(uv1.x + static_cast<float>(column) * cell.x, uv1.y + static_cast<float>(row) * cell.y);
    outUV2 = outUV1 + cell;
    // Swapped per cell, because swapping the whole sheet's edges would also reverse the order in
    // which the cells are visited.
    if (Has(kFlipU)) std::swap(outUV1.x, outUV2.x);
    if (Has(kFlipV)) std::swap(outUV1.y, outUV2.y);
}

// Returns false on a step that ends a cycle, except for a one-shot entry with a single frame,
// which returns true.
bool SpriteInstance::Advance(uint32_t& cycles, float& time, float dt, bool loop) const {
    const float duration = GetDuration();
    if (loop) {
        time += dt;
        if (time < duration) return true;
        // The overshoot is dropped: with a duration of 0.5, a time of 0.45 and a step of 0.1
        // restart at 0, not at 0.05.
        time = 0.0f;
        ++cycles;
        return false;
    }
    // A finished one-shot animation rests just before its end, where the last frame shows
    // (at the end itself the frame number wraps to the first) and no further cycle ends.
    const float held = duration - 0.0001f;
    if (time < held) {
        time += dt;
        if (time < duration) return true;
        time = held;
        ++cycles;
        return frameCount <= 1;
    }
    time = held;
    return true;
}

void SpriteInstance::GetFrameSize(math::Vec2& out) const {
    // Without an image the caller's value stays as it was, so it should be set beforehand.
    if (!m_image) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    float w = (uv2.x - uv1.x) * static_cast<float>(m_image->GetWidth()) / screen.width;
    float h = (uv2.y - uv1.y) * static_cast<float>(m_image->GetHeight()) / screen.height;
    if (frameCount > 1) {
        w /= static_cast<float>(std::max(gridU, 1));
        h /= static_cast<float>(std::max(gridV, 1));
    }
    // A flipped single frame has uv1 beyond uv2, which makes the span negative; the size must not
    // be.
    out = math::Vec2(std::fabs(w), std::fabs(h));
}

}  // namespace ui
