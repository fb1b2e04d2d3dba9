#pragma once
// 2D textures (render targets among them) and cube textures.
//
// Locked memory is a CPU copy of the level in the format's layout. Dynamic textures keep
// that copy between locks; the others drop it at Unlock and read the level back from GL
// when a later lock needs the old contents. A discarding lock of a static texture gets
// zeroed memory for the locked area alone, its rows as far apart as the area is wide. A
// render target owns a framebuffer with the texture's level 0 as colour and, when asked
// for, a depth-stencil buffer.

#include <memory>
#include <vector>

#include "platform/gpu/gl_api.h"
#include "platform/gpu/gl_resource.h"

namespace gpu {

class GLTexture final : public Texture, public DeviceResource {
public:
    // Null (with `result`) for a description the device cannot make.
    static std::unique_ptr<GLTexture> Create(GLDevice& device, const TextureDesc& desc, int32_t maxSize,
                                             Result& result);
    ~GLTexture() override;

    const TextureDesc& GetDesc() const override { return m_desc; }
    void GetLevelSize(int32_t level, int32_t& width, int32_t& height) const override;
    Result Lock(int32_t level, uint32_t flags, LockedRect& out, const Rect* area) override;
    Result Unlock(int32_t level) override;

    GLuint GetName() const { return m_texture; }
    GLuint GetFramebuffer() const { return m_framebuffer; }
    bool IsRenderTarget() const { return m_desc.usage == TextureUsage::RenderTarget; }
    bool HasDepthStencil() const { return m_depthStencil != 0; }

protected:
    void ReleaseGL() override;

private:
    struct Level {
        int32_t width = 0;
        int32_t height = 0;
        int32_t pitch = 0;
        std::vector<uint8_t> copy;
        bool copyValid = false;           // the copy holds what GL holds
        std::unique_ptr<uint8_t[]> area;  // a discarding lock's memory for its area alone
        int32_t areaPitch = 0;            // the area's row pitch while `area` is locked
        bool locked = false;
        uint32_t lockFlags = 0;
        Rect lockArea;
    };

    GLTexture(GLDevice& device, const TextureDesc& desc);
    Result Allocate();
    Result AttachFramebuffer();
    void BindForTransfer() const;

    TextureDesc m_desc;
    std::vector<Level> m_levels;
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    GLuint m_depthStencil = 0;
};

class GLCubeTexture final : public CubeTexture, public DeviceResource {
public:
    static std::unique_ptr<GLCubeTexture> Create(GLDevice& device, int32_t edge, int32_t levels, Format format,
                                                 int32_t maxSize, Result& result);
    ~GLCubeTexture() override;

    int32_t GetEdge() const override { return m_edge; }
    int32_t GetLevelCount() const override { return m_levels; }
    Format GetFormat() const override { return m_format; }
    Result UploadFace(int32_t face, int32_t level, const void* pixels, int32_t pitch) override;

protected:
    void ReleaseGL() override;

private:
    GLCubeTexture(GLDevice& device, int32_t edge, int32_t levels, Format format);

    int32_t m_edge;
    int32_t m_levels;
    Format m_format;
    GLuint m_texture = 0;
};

// Levels of a full chain down to 1 x 1.
int32_t FullChainLevels(int32_t width, int32_t height);

// The unit that uploads and read-backs bind textures on, apart from the stages' units.
constexpr int32_t kTransferUnit = 15;

}  // namespace gpu
