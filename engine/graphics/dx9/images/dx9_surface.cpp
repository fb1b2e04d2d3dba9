/*
 * Turns the cached bytes of an image file into a device texture and keeps the surface's state,
 * size and format in step with it. InitTexture drives the load: CreateFromBytes decodes, uploads
 * and records the file's size, and that size is then checked against the device's limits, the
 * square-only rule and the power-of-two rule, in that order. The last two can replace the texture.
 * Bind loads an unloaded surface on demand, and textures are freed through ReleaseTextures, which
 * sends pending draws first.
 */
#include "engine/graphics/dx9/images/dx9_surface.h"

#include <atomic>

#include "engine/core/log/logger.h"
#include "engine/core/res/res_man.h"
#include "engine/core/vfs/vfs.h"
#include "engine/graphics/window/app_hooks.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/dx9/images/device_textures.h"

namespace graphics {

namespace {

// Counts loads, not distinct files: a file loaded twice adds two.
std::atomic<uint32_t> g_mipmapWarnings{0};

std::unique_ptr<res::KRLResourceFile> CreateSurface() { return std::make_unique<DX9Surface>(); }

// The side of the square a square-only device gets for a picture whose larger side is s.
uint32_t SquareSide(uint32_t s) {
    // The comparison is strict, so a side equal to a step falls to the next one: 600 gives 512,
    // 512 gives 256, and 64 or less gives 32.
    for (uint32_t side : {512u, 256u, 128u, 64u}) {
        if (s > side) return side;
    }
    return 32;
}

bool PowerOfTwoCheckOn() { return GraphicsAppHooks::Get().GetConfigInt("EnableBaby", 1) != 0; }

}  // namespace

DX9Surface::~DX9Surface() { ReleaseTextures(); }

void DX9Surface::RegisterFormats() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // One creator serves all five, because loading hands the image layer only the bytes and their
    // size, not the extension.
    for (const char* extension : {"jpg", "tga", "bmp", "dds", "png"}) {
        res::ResMan::Instance().AddResourceConstructor(&CreateSurface, extension);
    }
    LOG_INIT << "File formats registered for surface";
}

uint32_t DX9Surface::GetMipmapWarningCount() { return g_mipmapWarnings; }

void DX9Surface::ReleaseTextures() {
    images::ReleaseTexture(m_texture);
    images::ReleaseCubeTexture(m_cube);
}

void DX9Surface::Unload() {
    if (m_resident && !images::IsRendererDeviceLost()) return;
    ReleaseTextures();
    const bool resident = m_resident;
    // The flag is off while the base class unloads, so it sees an ordinary surface, and is put
    // back afterwards so that the surface is still resident once it is loaded again.
    m_resident = false;
    Surface::Unload();
    m_resident = resident;
}

bool DX9Surface::Bind(uint32_t stage) {
    // Only an Unloaded surface is loaded here; a Failed one is not tried again at each draw and
    // clears the stage instead.
    if (GetState() == res::ResourceState::Unloaded) InitializeResource();
    if (GetState() == res::ResourceState::Ready && m_texture) {
        images::BindStageTexture(stage, m_texture.get());
        if (Graphics* graphics = Graphics::Instance()) {
            // Passes the recorded picture size, which can be smaller than the texture's rounded-up
            // size.
            graphics->SetTexelSize(static_cast<float>(m_width), static_cast<float>(m_height));
        }
    } else {
        images::BindStageTexture(stage, nullptr);
    }
    StampLastUsed();
    return true;
}

void DX9Surface::GetMemoryUsage(uint32_t& total, uint32_t& compressed, uint32_t& fullColour,
                                uint32_t& palettized) const {
    total = compressed = fullColour = palettized = 0;
    if (m_texture && !m_cubeMap) compressed = m_width * m_height * 4;
    total = compressed + fullColour + palettized;
}

bool DX9Surface::SaveToFile(const std::string& path, const std::string& extension) {
    if (!m_texture) {
        LOG_ERROR << "Invalid surface, cannot save file";
        return false;
    }
    std::vector<img::Picture> levels;
    const img::Status status = images::ReadTextureLevels(*m_texture, levels)
                                   ? img::SaveImageFile(path, levels, img::FileFormatForExtension(extension))
                                   : img::Status::InvalidData;
    if (status == img::Status::Ok) return true;
    LOG_ERROR << "Failed to save surface " << GetName() << " to file " << path << " because "
              << gpu::ResultName(images::ResultForStatus(status));
    return false;
}

// ---------------------------------------------------------------------------------------
// Making the texture.

bool DX9Surface::InitTexture() {
    ReleaseTextures();
    const vfs::VFSFile& file = GetFile();
    m_cubeMap = img::IsCubeMapFile(file.GetData(), file.GetSize());
    img::TextureLoadOptions options;  // one level, the file's size and format, no filter
    // The global switch is copied into the surface's own flag, so a surface loaded while it was on
    // stays mipmapped on later loads. This must come before CreateFromBytes, which uses the flag
    // to decide on the mipmap warning.
    if (m_mipmap || GetMipmapSwitch()) {
        m_mipmap = true;
        options.mipLevels = 0;
    }

    gpu::Result result = gpu::kOk;
    if (m_cubeMap) {
        result = images::CreateCubeTextureFromFile(file.GetData(), file.GetSize(), m_cube);
    } else {
        result = CreateFromBytes(options);
        if (!gpu::Succeeded(result) || !m_texture) {
            return Fail("DX9Surface::InitTexture() : " + GetPath() + " : pTexture not initialized : " +
                        gpu::ResultName(result));
        }
        m_sourceSize = file.GetSize();
        const img::TextureLimits limits = images::RendererTextureLimits();
        // A limit of 0 counts as no limit. The size tested is the file's own, as TakeInfo recorded
        // it.
        if ((limits.maxWidth && m_width > limits.maxWidth) || (limits.maxHeight && m_height > limits.maxHeight)) {
            return Fail(GetPath() + " : Unsupported texture size " + std::to_string(m_width) + " x " +
                        std::to_string(m_height));
        }
        if (limits.squareOnly && !ClampToSquare(options)) result = gpu::kInvalidData;
    }
    // Comes after the square step, which records the new side as the size: a 300 x 200 picture
    // scaled to 256 x 256 passes here and is not replaced.
    if (gpu::Succeeded(result) && PowerOfTwoCheckOn() && (!img::IsPowerOfTwo(m_width) || !img::IsPowerOfTwo(m_height))) {
        result = ReplaceWithErrorPicture(options);
    }
    if (gpu::Succeeded(result) && HasTexture()) {
        SetState(res::ResourceState::Ready);
        return true;
    }
    ReleaseTextures();
    SetState(res::ResourceState::Failed);
    LOG_LOAD << gpu::ResultName(result);
    LOG_LOAD << "Failed to loaded texture " << GetPath();
    return false;
}

gpu::Result DX9Surface::CreateFromBytes(const img::TextureLoadOptions& options) {
    const vfs::VFSFile& file = GetFile();
    img::ImageInfo info;
    const gpu::Result result = images::CreateTextureFromFile(file.GetData(), file.GetSize(), options, info, m_texture);
    if (!gpu::Succeeded(result)) return result;
    TakeInfo(info);
    if (info.mipLevels > 1 && !m_mipmap) {
        const uint32_t count = ++g_mipmapWarnings;
        LOG_WARNING << "MIPMAP!: " << GetPath() << " has " << info.mipLevels << " mipmaps. Total of (" << count
                    << " files)";
    }
    return result;
}

void DX9Surface::TakeInfo(const img::ImageInfo& info) {
    m_width = info.width;
    m_height = info.height;
    m_depth = info.depth;
    m_format = info.format;
}

bool DX9Surface::ClampToSquare(const img::TextureLoadOptions& options) {
    images::ReleaseTexture(m_texture);
    const uint32_t side = SquareSide(m_width > m_height ? m_width : m_height);
    LOG_WARNING << "Clamping texture size to square" << GetName();
    img::TextureLoadOptions square = options;
    square.width = square.height = side;
    square.filter = img::Filter::Point;
    const vfs::VFSFile& file = GetFile();
    img::ImageInfo info;
    if (!gpu::Succeeded(images::CreateTextureFromFile(file.GetData(), file.GetSize(), square, info, m_texture))) {
        return false;
    }
    // TakeInfo is not used because the info describes the file, not the scaled picture: a 640 x
    // 480 file is recorded as 512 x 512 here.
    m_width = m_height = side;
    m_format = info.format;
    return true;
}

gpu::Result DX9Surface::ReplaceWithErrorPicture(const img::TextureLoadOptions& options) {
    LOG_ERROR << "Texture " << GetPath() << " is " << m_width << "x" << m_height
              << ". Only pow2 textures will run correctly on some hardware.";
    ReleaseTextures();
    m_cubeMap = false;
    // This is the surface's own cached file, which CreateFromBytes reads again below. The error
    // picture's bytes take the place of the original ones, and its size and format become the
    // surface's.
    vfs::VFSFile& file = GetFile();
    file.Release();
    if (!vfs::VFS::Instance().GetFile(kErrorPicture, file)) return gpu::kNotAvailable;
    img::TextureLoadOptions fallback = options;
    fallback.filter = img::Filter::Point;
    return CreateFromBytes(fallback);
}

// The result is a constant false, so InitTexture can log, clean up and leave in one return
// statement.
bool DX9Surface::Fail(const std::string& message) {
    LOG_ERROR << message;
    ReleaseTextures();
    SetState(res::ResourceState::Failed);
    return false;
}

}  // namespace graphics
