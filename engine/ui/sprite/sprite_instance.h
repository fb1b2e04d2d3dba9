#pragma once
// ui::SpriteInstance: one named entry of the sprite registry. It names an image file and
// says how the picture is cut: pixels clipped off its right and bottom edges, a grid of
// animation frames, a frame rate, mirroring and playback direction. Sprites (ui_sprite.h)
// given the entry's name share its image and play its frames.
//
// The fields are those of the 200-byte record of binary sprite-set files
// (sprite_set_binary.h reads them field by field); names keep at most their last 63
// characters. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"

namespace graphics { class Image; }

namespace ui {

class SpriteInstance {
public:
    // Flag bits, as stored in the binary record.
    static constexpr uint32_t kForce = 1;          // image never unloaded, surface resident
    static constexpr uint32_t kFlipU = 2;
    static constexpr uint32_t kFlipV = 4;
    static constexpr uint32_t kColumnOrder = 8;    // frames run down the columns
    static constexpr uint32_t kLoadFailed = 16;    // no further load attempts
    static constexpr uint32_t kLocalized = 32;     // image from the language folder
    static constexpr uint32_t kUnclipped = 64;     // no clip: drawn without texel inset
    static constexpr uint32_t kReverseAnim = 128;
    static constexpr uint32_t kForceMipmap = 256;

    // The longest name or image file kept; longer ones keep their last characters.
    static constexpr size_t kMaxNameLength = 63;

    SpriteInstance();
    ~SpriteInstance();
    SpriteInstance(const SpriteInstance&) = delete;
    SpriteInstance& operator=(const SpriteInstance&) = delete;

    // Loads the image from the image path and fits the cut to the picture (clip checks,
    // grid corrections, texel inset, UVs). Nothing when the image is present or a load
    // failed before; a failed load sets kLoadFailed.
    void Init();
    // Unless forced, the resource manager unloads the image's resource by name; the handle
    // stays and reloads on use.
    void Unload();
    // Deletes the image (a language change: the next Init loads it again).
    void DropImage();
    // The image file to load: as stored, or for a localized entry
    // "<language folder>/<file name>" lower-cased, falling back to "english/<file name>".
    std::string GetImagePath() const;

    // Seconds per cycle: frames / rate; the frame count itself when the rate is not
    // positive.
    float GetDuration() const;
    // The texture rectangle of the frame shown at that time.
    void GetFrameUV(float time, math::Vec2& uv1, math::Vec2& uv2) const;
    // Moves an animation time on by dt; counts completed cycles. False exactly when a
    // multi-frame cycle completed in this step. Without loop, the time then rests on the
    // last frame and no further cycle completes.
    bool Advance(uint32_t& cycles, float& time, float dt, bool loop) const;
    // One frame's size in screen units (absolute); `out` is unchanged without image.
    void GetFrameSize(math::Vec2& out) const;

    // --- Fields ---

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name);
    const std::string& GetImageFile() const { return m_imageFile; }
    void SetImageFile(const std::string& file);

    graphics::Image* GetImage() const { return m_image.get(); }
    void SetImage(std::unique_ptr<graphics::Image> image);

    math::Vec2 uv1{0.0f, 0.0f};
    math::Vec2 uv2{1.0f, 1.0f};
    math::Vec2 texelInset{0.0f, 0.0f};  // 0.5 / width, 0.5 / height
    int32_t frameCount = 0;
    int32_t frameRate = 0;              // frames per second
    int32_t gridU = 1;                  // columns
    int32_t gridV = 1;                  // rows
    int32_t clipX = 0;                  // pixels off the right edge
    int32_t clipY = 0;                  // pixels off the bottom edge
    uint32_t flags = 0;
    int32_t fileIndex = 0;              // the sprite-set file it came from
    int32_t useCount = 0;               // sprites showing the entry
    int32_t width = 0;                  // pixels
    int32_t height = 0;

    bool Has(uint32_t flag) const { return (flags & flag) != 0; }
    void Set(uint32_t flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }

private:
    // Steps 3 to 6 of Init, once the image is there.
    void FitToImage();
    void CheckClip(int32_t& clip, int32_t size, int32_t otherSize, int32_t otherClip, bool horizontal);

    std::string m_name;
    std::string m_imageFile;
    std::unique_ptr<graphics::Image> m_image;
};

}  // namespace ui
