#pragma once
// DX9Theora: the video texture of the device renderer: one dynamic texture of one level that
// each new frame of the clip is written into.
//
// Texture: texPitch x texHeight texels, texPitch the clip's row stride (a power of two;
// halved for an alpha video, whose frames carry the picture in their left half) and
// texHeight the height rounded up to a power of two. A8R8G8B8 for an alpha video, R5G6B5 on
// a 16-bit display, else X8R8G8B8. When texture memory runs low (the renderer's flag, or
// the device reports less than six bytes a texel free) the renderer's free render targets
// are flushed first and the texture is made at half resolution in both directions: every
// second pixel of every second row is uploaded. The picture sits at the top left; GetUVScale
// is the part of the texture it covers.
//
// Upload (SynchTexture): frames are blue, green, red, unused (0x??RRGGBB as a word). A
// 16-bit texture takes them as 5-6-5; an alpha video takes the colour of its left half and
// the alpha from the blue byte of the pixel half a frame to the right.
//
// Made by Dx9Graphics::CreateVideo. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/graphics/video/theora_stream.h"
#include "platform/gpu/gpu_device.h"

namespace graphics {

class DX9Theora : public TheoraStream {
public:
    // Also installs the renderer's video-stream hooks: every stream is closed before the
    // device is recreated and made again after.
    DX9Theora();
    ~DX9Theora() override;

    bool Bind(uint32_t stage) override;
    void Close() override;
    void Recreate() override;
    // A texture exists, the last upload unlocked cleanly and a frame has arrived.
    bool IsReady() override;
    // As the base, with the width halved for an alpha video.
    void GetScreenSize(math::Vec2& out) override;

    bool CreateTexture() override;
    void SynchTexture() override;
    void ReleaseTexture() override;

    gpu::Texture* GetTexture() const { return m_texture.get(); }
    int32_t GetTexPitch() const { return m_texPitch; }
    int32_t GetTexHeight() const { return m_texHeight; }
    bool IsRgb565() const { return m_rgb565; }
    bool IsHalfRes() const { return m_halfRes; }
    bool IsUploaded() const { return m_uploaded; }

    // The smallest power of two from 2 up that is at least `height`; 0 when none is below 2^31.
    static int32_t TextureHeightFor(int32_t height);

private:
    // Half resolution needed: the renderer says memory is low, or the device reports less
    // free than the texture would want.
    bool NeedsHalfRes() const;
    void WriteFrame(uint8_t* bits, int32_t pitch) const;

    std::unique_ptr<gpu::Texture> m_texture;
    int32_t m_texPitch = 0;
    int32_t m_texHeight = 0;
    bool m_uploaded = false;
    bool m_rgb565 = false;
    bool m_halfRes = false;
};

}  // namespace graphics
