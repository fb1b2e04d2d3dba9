/*
 * Uploads decoded video frames into a dynamic device texture, in a layout chosen when that texture
 * is made. CreateTexture settles the size, the format, m_rgb565, m_halfRes and the UV scale;
 * SynchTexture later locks the texture and hands its memory to WriteFrame, which branches on the
 * same flags, so the two must agree. ReleaseTexture clears the flags, which lets the next texture
 * choose afresh. When the device is recreated, the renderer reaches the streams through the two
 * hooks installed by the constructor.
 */
#include "engine/graphics/dx9/images/dx9_theora.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log/logger.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/dx9/images/device_textures.h"

namespace graphics {

namespace {

// The virtual call runs the override of the stream's real class, so for a DX9Theora the device
// texture is released as well.
void CloseStream(TheoraStream* stream) { stream->Close(); }
void RecreateStream(TheoraStream* stream) { stream->Recreate(); }

// 0x??RRGGBB to 5-6-5.
uint16_t To565(uint32_t v) {
    // Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFF8040 gives 0xF800 | 0x400 | 0x8 =
    // 0xFC08.
    return static_cast<uint16_t>(((v >> 8) & 0xF800) | ((v >> 5) & 0x7E0) | ((v >> 3) & 0x1F));
}

}  // namespace

DX9Theora::DX9Theora() { Dx9Graphics::SetVideoStreamHooks({&CloseStream, &RecreateStream}); }

// Released here because the base destructor can no longer reach this class's override.
DX9Theora::~DX9Theora() { DX9Theora::ReleaseTexture(); }

int32_t DX9Theora::TextureHeightFor(int32_t height) {
    // 64 bits, so that doubling past 2^30 cannot overflow. A height of 480 gives 512, and zero or
    // less gives 2.
    int64_t side = 2;
    while (side < height) side <<= 1;
    return side < (int64_t(1) << 31) ? static_cast<int32_t>(side) : 0;
}

bool DX9Theora::Bind(uint32_t stage) {
    if (m_texture) images::BindStageTexture(stage, m_texture.get());
    return true;
}

void DX9Theora::Close() {
    TheoraStream::Close();
    ReleaseTexture();
}

void DX9Theora::Recreate() {
    ReleaseTexture();
    TheoraStream::Recreate();
}

bool DX9Theora::IsReady() { return m_texture && m_uploaded && TheoraStream::IsReady(); }

void DX9Theora::GetScreenSize(math::Vec2& out) {
    TheoraStream::GetScreenSize(out);
    if (m_alphaVideo) out.x *= 0.5f;
}

bool DX9Theora::NeedsHalfRes() const {
    Graphics* renderer = Graphics::Instance();
    if (renderer && renderer->GetFlags().lowTextureMemory) return true;
    gpu::Device* device = renderer ? renderer->GetDevice() : nullptr;
    if (!device) return false;
    const uint64_t free = device->GetAvailableTextureMemory();
    // Expects the full-size pitch and height, so CreateTexture asks before halving them. A report
    // of 0 bytes does not count as low memory. At 1024 x 512 the limit is 1024 * 512 * 6 = 3145728
    // bytes.
    return free != 0 && free < static_cast<uint64_t>(m_texHeight) * static_cast<uint64_t>(m_texPitch) * 6u;
}

bool DX9Theora::CreateTexture() {
    // Has to come first: it resets m_halfRes and m_rgb565, which the code below only ever sets to
    // true.
    ReleaseTexture();
    m_texPitch = m_alphaVideo ? m_stride / 2 : m_stride;
    m_texHeight = TextureHeightFor(static_cast<int32_t>(m_height));
    Graphics* renderer = Graphics::Instance();
    gpu::Format format = gpu::Format::X8R8G8B8;
    if (m_alphaVideo) {
        format = gpu::Format::A8R8G8B8;
    } else if (renderer && renderer->GetFlags().display16Bit) {
        format = gpu::Format::R5G6B5;
        m_rgb565 = true;
    }
    if (!m_rgb565 && NeedsHalfRes()) {
        if (renderer) renderer->FlushFreeRenderCaches();
        m_halfRes = true;
        m_texPitch /= 2;
        m_texHeight /= 2;
    }

    gpu::Device* device = images::CurrentDevice();
    // This stays the logged reason when there is no device or a dimension is 0, as
    // TextureHeightFor returns for heights above 2^30.
    gpu::Result result = gpu::kNotAvailable;
    if (device && m_texPitch > 0 && m_texHeight > 0) {
        gpu::TextureDesc desc;
        desc.width = m_texPitch;
        desc.height = m_texHeight;
        desc.levels = 1;
        desc.format = format;
        desc.usage = gpu::TextureUsage::Dynamic;
        LOG_COMMENT << "Creating texture for theora surface " << m_width << "x" << m_height << ", " << m_name;
        m_texture = device->CreateTexture(desc, &result);
    }
    if (!m_texture) {
        LOG_ERROR << "Unable to create theora texture : " << gpu::ResultName(result);
        return false;
    }
    gpu::LockedRect locked;
    if (gpu::Succeeded(m_texture->Lock(0, 0, locked))) {
        // Uses the locked pitch, since a row in the texture may be longer than its texels.
        std::memset(locked.bits, 0, static_cast<size_t>(locked.pitch) * static_cast<size_t>(m_texHeight));
        m_texture->Unlock(0);
    }
    // Half resolution cancels out of the scale. An alpha frame 1280 wide with a stride of 2048 has
    // a pitch of 1024 and u = 1280 / 1024 * 0.5 = 0.625; halved, it is 1280 / (512 * 2) * 0.5, the
    // same.
    const float m = m_halfRes ? 2.0f : 1.0f;
    float u = m_texPitch > 0 ? static_cast<float>(m_width) / (static_cast<float>(m_texPitch) * m) : 1.0f;
    const float v = m_texHeight > 0 ? static_cast<float>(m_height) / (static_cast<float>(m_texHeight) * m) : 1.0f;
    if (m_alphaVideo) u *= 0.5f;
    m_uvScale = {std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f)};
    return true;
}

void DX9Theora::SynchTexture() {
    if (!m_texture || !m_frame) return;
    // Draws still queued with this texture must go out before its contents are replaced.
    images::SendPendingDraws();
    gpu::LockedRect locked;
    // A failed lock leaves m_uploaded alone, so a frame uploaded earlier still counts for IsReady.
    if (!gpu::Succeeded(m_texture->Lock(0, gpu::kLockDiscard, locked))) {
        LOG_WARNING << "Unable to lock rect!";
        return;
    }
    WriteFrame(locked.bits, locked.pitch);
    m_uploaded = gpu::Succeeded(m_texture->Unlock(0));
}

// Rows go `pitch` bytes apart in the texture and m_stride pixels apart in the frame. Only
// rows and pixels that fit the texture are written.
void DX9Theora::WriteFrame(uint8_t* bits, int32_t pitch) const {
    const auto* source = reinterpret_cast<const uint32_t*>(m_frame);
    const int32_t width = static_cast<int32_t>(m_width);
    const int32_t height = static_cast<int32_t>(m_height);
    const int32_t step = m_halfRes ? 2 : 1;
    // Rounds up so the last odd row is kept: 5 rows at step 2 give 3, read from rows 0, 2 and 4.
    const int32_t rows = std::min((height + step - 1) / step, m_texHeight);
    if (m_rgb565) {
        const int32_t columns = std::min(width, m_texPitch);
        for (int32_t y = 0; y < rows; ++y) {
            auto* out = reinterpret_cast<uint16_t*>(bits + static_cast<size_t>(y) * pitch);
            const uint32_t* in = source + static_cast<size_t>(y) * m_stride;
            for (int32_t x = 0; x < columns; ++x) out[x] = To565(in[x]);
        }
        return;
    }
    if (m_alphaVideo) {
        const int32_t half = width / 2;
        const int32_t columns = std::min(half / step, m_texPitch);
        for (int32_t y = 0; y < rows; ++y) {
            auto* out = reinterpret_cast<uint32_t*>(bits + static_cast<size_t>(y) * pitch);
            const uint32_t* in = source + static_cast<size_t>(y) * step * m_stride;
            for (int32_t x = 0; x < columns; ++x) {
                // With a width of 1280 at half resolution, texel 10 takes its colour from column
                // 20 and its alpha from column 20 + 640 = 660.
                const int32_t column = x * step;
                out[x] = (in[column] & 0xFFFFFFu) | ((in[column + half] & 0xFFu) << 24);
            }
        }
        return;
    }
    if (m_halfRes) {
        const int32_t columns = std::min(width / 2, m_texPitch);
        for (int32_t y = 0; y < rows; ++y) {
            auto* out = reinterpret_cast<uint32_t*>(bits + static_cast<size_t>(y) * pitch);
            const uint32_t* in = source + static_cast<size_t>(y) * 2 * m_stride;
            for (int32_t x = 0; x < columns; ++x) out[x] = in[x * 2];
        }
        return;
    }
    const size_t rowBytes = static_cast<size_t>(m_texPitch) * 4;
    // One copy is possible only when rows are packed alike on both sides; otherwise each row is
    // copied by itself.
    if (static_cast<size_t>(pitch) == rowBytes && m_stride == m_texPitch) {
        std::memcpy(bits, source, rowBytes * static_cast<size_t>(rows));
        return;
    }
    for (int32_t y = 0; y < rows; ++y) {
        std::memcpy(bits + static_cast<size_t>(y) * pitch, source + static_cast<size_t>(y) * m_stride,
                    std::min(rowBytes, static_cast<size_t>(pitch)));
    }
}

void DX9Theora::ReleaseTexture() {
    images::ReleaseTexture(m_texture);
    m_uploaded = false;
    m_halfRes = false;
    m_rgb565 = false;
}

}  // namespace graphics
