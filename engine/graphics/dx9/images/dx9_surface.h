#pragma once
// DX9Surface: the surface of the device renderer. It makes device textures from image
// files through the image layer (platform/image), binds them to stages, reads their pixels
// back (alpha masks, pixel queries) and saves them to files.
//
// Making the texture (InitTexture), in order:
// - A DDS file whose caps word at byte 112 has bit 0x200 becomes a cube map (nothing draws
//   cube maps; their size and format stay as they were and they count no memory).
// - Otherwise the texture gets the file's own format (compressed files decode to
//   A8R8G8B8), its size rounded up to powers of two and one level, or the full chain when
//   the surface is mipmapped or the mipmap switch is on. Width, height, depth and format
//   are the file's own. A file with several levels loaded without mipmaps is counted and
//   warned about ("MIPMAP!: ").
// - A picture beyond the device's largest texture is refused ("Unsupported texture size").
// - On a square-only device the picture is scaled (point filter) to a square of 512, 256,
//   128, 64 or 32 pixels: the first step its larger side exceeds, else 32.
// - While the configuration switch "EnableBaby" is on (default), a picture whose sides are
//   not both powers of two is replaced by "framework/error.png".
// Any failure leaves the surface Failed without a texture, so its load reports failure.
//
// Main thread only (the device is).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/graphics/images/surface.h"
#include "platform/gpu/gpu_device.h"
#include "platform/image/image_codec.h"

namespace graphics {

class DX9Surface : public Surface {
public:
    // The picture shown in place of a non-power-of-two one while "EnableBaby" is on.
    static constexpr const char* kErrorPicture = "framework/error.png";

    DX9Surface() = default;
    ~DX9Surface() override;

    // Registers the creator for "jpg", "tga", "bmp", "dds" and "png" with the resource
    // manager, once per process, and logs "File formats registered for surface".
    static void RegisterFormats();
    // Files with several mip levels loaded without mipmaps so far (the "MIPMAP!: " count).
    static uint32_t GetMipmapWarningCount();

    // A resident surface stays unless the device is lost; otherwise the texture goes first.
    void Unload() override;
    bool Bind(uint32_t stage) override;
    AlphaMask* GetAlphaMask() override;
    std::unique_ptr<uint32_t[]> CopyPixels() override;
    std::unique_ptr<float[]> CopyPixelsFloat() override;
    // Total and compressed: width x height x 4 bytes while a (non-cube) texture exists,
    // whatever its format; full colour and palettized 0.
    void GetMemoryUsage(uint32_t& total, uint32_t& compressed, uint32_t& fullColour,
                        uint32_t& palettized) const override;
    // The extension (any case) chooses the file: "tga", "jpg", "dds", "bmp", anything else
    // PNG. Every level of the texture, at the texture's size, is written.
    bool SaveToFile(const std::string& path, const std::string& extension) override;
    bool InitTexture() override;

    // The file's own pixel format (DXT1, DXT5, A8R8G8B8, ...); Unknown before a load.
    img::Format GetFormat() const { return m_format; }
    // The device texture, null when none (and for cube maps).
    gpu::Texture* GetTexture() const { return m_texture.get(); }
    bool HasTexture() const { return m_texture || m_cube; }

private:
    // Makes the texture from the cached bytes; the image info fills size and format.
    gpu::Result CreateFromBytes(const img::TextureLoadOptions& options);
    bool CreateCube();
    bool ClampToSquare(const img::TextureLoadOptions& options);
    gpu::Result ReplaceWithErrorPicture(const img::TextureLoadOptions& options);
    void TakeInfo(const img::ImageInfo& info);
    void ReleaseTextures();
    bool Fail(const std::string& message);
    // Level 0 as A8R8G8B8 words at the picture's size, for the formats that can be read.
    bool ReadPicture(img::Picture& out);

    std::unique_ptr<gpu::Texture> m_texture;
    std::unique_ptr<gpu::CubeTexture> m_cube;
    img::Format m_format = img::Format::Unknown;
};

}  // namespace graphics
