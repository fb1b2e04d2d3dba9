// 2D textures, render targets and cube textures.
#include "platform/gpu/gl_texture.h"

#include "platform/base/report.h"
#include "platform/gpu/gl_formats.h"

namespace gpu {

// Creates, fills and frees the GL storage behind 2D textures, render targets and cubes. Create
// checks a request, then allocates every level with no contents. For a 2D texture, pixels travel
// through Lock, which hands out CPU memory for an area, and Unlock, which uploads it; the state
// kept per level ties the two calls together. Cube faces are uploaded directly from the caller's
// memory. Transfers bind on a unit of their own, and a zero texture name marks an object whose GL
// side is gone, which later locks and uploads refuse.
int32_t FullChainLevels(int32_t width, int32_t height) {
    int32_t levels = 1;
    int32_t size = width > height ? width : height;
    while (size > 1) {
        size >>= 1;
        ++levels;
    }
    return levels;
}

// ---------------------------------------------------------------------------------------

GLTexture::GLTexture(GLDevice& device, const TextureDesc& desc) : DeviceResource(device), m_desc(desc) {}

// Retire has to run here and not in the base destructor, because it calls the virtual ReleaseGL,
// which needs this class and its members still alive. After the device has detached the texture it
// does nothing.
GLTexture::~GLTexture() { Retire(); }

std::unique_ptr<GLTexture> GLTexture::Create(GLDevice& device, const TextureDesc& desc, int32_t maxSize,
                                             Result& result) {
    const bool renderTarget = desc.usage == TextureUsage::RenderTarget;
    // The size checks come first, so the chain length is worked out from positive sizes only. A
    // 256 x 64 texture may have up to 9 levels, 256 halved eight times plus the first.
    if (desc.width <= 0 || desc.height <= 0 || desc.width > maxSize || desc.height > maxSize ||
        desc.format == Format::Unknown || desc.levels < 0 || desc.levels > FullChainLevels(desc.width, desc.height) ||
        (desc.depthStencil && !renderTarget)) {
        base::Report(base::Level::Error) << "Unable to create a texture of " << desc.width << " x " << desc.height
                                         << " with " << desc.levels << " levels";
        result = kInvalidCall;
        return nullptr;
    }
    // The texture is built from the resolved copy, so GetDesc and the loops over levels see the
    // real count and never the 0 that asks for a full chain.
    TextureDesc resolved = desc;
    if (resolved.levels == 0) {
        resolved.levels = FullChainLevels(desc.width, desc.height);
    }
    std::unique_ptr<GLTexture> texture(new GLTexture(device, resolved));
    result = texture->Allocate();
    if (result == kOk && renderTarget) {
        result = texture->AttachFramebuffer();
    }
    // Dropping the half-made texture runs its destructor, which frees whatever GL objects were
    // made before the failure.
    if (result != kOk) {
        return nullptr;
    }
    return texture;
}

// Leaves the transfer unit active, so the stages' own bindings survive, but code that binds a
// stage's texture afterwards has to select its unit again.
void GLTexture::BindForTransfer() const {
    glActiveTexture(GL_TEXTURE0 + kTransferUnit);
    glBindTexture(GL_TEXTURE_2D, m_texture);
}

Result GLTexture::Allocate() {
    FormatGL gl;
    GetFormatGL(m_desc.format, gl);
    glGenTextures(1, &m_texture);
    BindForTransfer();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL treats a texture as incomplete under a mipmapping filter when levels up to this limit are
    // missing, so the limit must match the levels allocated below.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, m_desc.levels - 1);
    ApplyFormatSwizzle(GL_TEXTURE_2D, m_desc.format);
    m_levels.resize(static_cast<size_t>(m_desc.levels));
    for (int32_t i = 0; i < m_desc.levels; ++i) {
        Level& level = m_levels[static_cast<size_t>(i)];
        // Each side stops at 1 on its own: level 5 of a 64 x 16 texture is 2 x 1, since 16 >> 5
        // gives 0.
        level.width = m_desc.width >> i > 0 ? m_desc.width >> i : 1;
        level.height = m_desc.height >> i > 0 ? m_desc.height >> i : 1;
        level.pitch = RowPitch(m_desc.format, level.width);
        glTexImage2D(GL_TEXTURE_2D, i, static_cast<GLint>(gl.internalFormat), level.width, level.height, 0,
                     gl.transferFormat, gl.transferType, nullptr);
    }
    return TakeGLError("creating a texture");
}

// Needs the texture's storage, so it runs after Allocate has succeeded. The caller's draw
// framebuffer is saved and put back, so making a target between draws doesn't redirect the later
// ones.
Result GLTexture::AttachFramebuffer() {
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    if (m_desc.depthStencil) {
        glGenRenderbuffers(1, &m_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_desc.width, m_desc.height);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    }
    // The status describes the framebuffer bound at this moment, so it is read before the previous
    // one returns.
    const GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    Result result = TakeGLError("creating a render target");
    // An incomplete framebuffer raises no GL error by itself, hence the separate check; a real GL
    // error keeps its own code.
    if (result == kOk && status != GL_FRAMEBUFFER_COMPLETE) {
        base::Report(base::Level::Error) << "A render target of " << m_desc.width << " x " << m_desc.height
                                         << " cannot be drawn into (framebuffer status "
                                         << static_cast<uint32_t>(status) << ")";
        result = kNotAvailable;
    }
    return result;
}

// Reached from Retire or from the device detaching the texture. Names go back to 0, so a second
// call deletes nothing. The level entries stay, with their sizes, but lock memory is freed, so
// pointers from a lock still open end here.
void GLTexture::ReleaseGL() {
    if (m_framebuffer != 0) {
        glDeleteFramebuffers(1, &m_framebuffer);
        m_framebuffer = 0;
    }
    if (m_depthStencil != 0) {
        glDeleteRenderbuffers(1, &m_depthStencil);
        m_depthStencil = 0;
    }
    if (m_texture != 0) {
        glDeleteTextures(1, &m_texture);
        m_texture = 0;
    }
    for (Level& level : m_levels) {
        level.copy.clear();
        level.copy.shrink_to_fit();
        level.copyValid = false;
        level.locked = false;
        level.area.reset();
        level.areaPitch = 0;
    }
}

void GLTexture::GetLevelSize(int32_t level, int32_t& width, int32_t& height) const {
    if (level < 0 || level >= static_cast<int32_t>(m_levels.size())) {
        width = height = 0;
        return;
    }
    width = m_levels[static_cast<size_t>(level)].width;
    height = m_levels[static_cast<size_t>(level)].height;
}

// Takes one of two routes: a discarding lock of a static level gets a small block for its area,
// any other lock points into a copy of the whole level. Only one lock per level can be open, and a
// failed call takes none, so it needs no Unlock.
Result GLTexture::Lock(int32_t level, uint32_t flags, LockedRect& out, const Rect* area) {
    out = LockedRect{};
    if (m_texture == 0 || level < 0 || level >= static_cast<int32_t>(m_levels.size()) ||
        (flags & (kLockReadOnly | kLockDiscard)) == (kLockReadOnly | kLockDiscard)) {
        return kInvalidCall;
    }
    Level& lv = m_levels[static_cast<size_t>(level)];
    const Rect whole{0, 0, lv.width, lv.height};
    const Rect rect = area ? *area : whole;
    // Subtracting the size from the level avoids overflow in x + width. On a level 64 wide, an
    // area of 8 at x 60 is refused because 60 is greater than 56.
    if (lv.locked || rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        rect.x > lv.width - rect.width || rect.y > lv.height - rect.height) {
        return kInvalidCall;
    }
    // A static level keeps no copy, so a lock that discards needs memory for its area only.
    if (m_desc.usage == TextureUsage::Static && (flags & kLockDiscard) != 0 && lv.copy.empty() && !lv.locked) {
        // A nonzero areaPitch is what tells Unlock that this route was taken. The whole area is
        // uploaded then, so pixels the caller leaves unwritten arrive as zeros.
        lv.areaPitch = RowPitch(m_desc.format, rect.width);
        lv.area.reset(new uint8_t[static_cast<size_t>(lv.areaPitch) * rect.height]());
        lv.locked = true;
        lv.lockFlags = flags;
        lv.lockArea = rect;
        out.bits = lv.area.get();
        out.pitch = lv.areaPitch;
        return kOk;
    }
    if (lv.copy.empty()) {
        lv.copy.assign(static_cast<size_t>(lv.pitch) * lv.height, 0);
        lv.copyValid = false;
    }
    // What was drawn into a render target is only in GL.
    if (IsRenderTarget()) {
        lv.copyValid = false;
    }
    // A lock that may write also needs the old pixels, because Unlock uploads the whole area,
    // touched or not. The read fetches the full level even for a small area, which lets the copy
    // count as valid.
    if ((flags & kLockDiscard) == 0 && !lv.copyValid) {
        BindForTransfer();
        ReadLevel(level, m_desc.format, lv.width, lv.height, lv.copy.data());
        const Result read = TakeGLError("reading a texture back");
        if (read != kOk) {
            return read;
        }
        lv.copyValid = true;
    }
    lv.locked = true;
    lv.lockFlags = flags;
    lv.lockArea = rect;
    // With a pitch of 256 and 4 bytes per pixel, an area at x 3, y 2 starts 2 * 256 + 3 * 4 = 524
    // bytes in.
    out.bits = lv.copy.data() + static_cast<size_t>(rect.y) * lv.pitch +
               static_cast<size_t>(rect.x) * BytesPerPixel(m_desc.format);
    out.pitch = lv.pitch;
    return kOk;
}

Result GLTexture::Unlock(int32_t level) {
    if (level < 0 || level >= static_cast<int32_t>(m_levels.size()) || !m_levels[static_cast<size_t>(level)].locked) {
        return kInvalidCall;
    }
    Level& lv = m_levels[static_cast<size_t>(level)];
    // The lock ends before the upload, so a failed upload still leaves the level free to be locked
    // again.
    lv.locked = false;
    if (m_texture == 0) {
        return kInvalidCall;
    }
    Result result = kOk;
    if (lv.areaPitch != 0) {
        const Rect& r = lv.lockArea;
        BindForTransfer();
        UploadArea(GL_TEXTURE_2D, level, m_desc.format, r.x, r.y, r.width, r.height, lv.area.get(), lv.areaPitch);
        result = TakeGLError("uploading a texture");
        lv.area.reset();
        // Back to 0, or the next Unlock of this level would take this route without a block.
        lv.areaPitch = 0;
    } else if ((lv.lockFlags & kLockReadOnly) == 0) {
        const Rect& r = lv.lockArea;
        BindForTransfer();
        UploadArea(GL_TEXTURE_2D, level, m_desc.format, r.x, r.y, r.width, r.height,
                   lv.copy.data() + static_cast<size_t>(r.y) * lv.pitch +
                       static_cast<size_t>(r.x) * BytesPerPixel(m_desc.format),
                   lv.pitch);
        result = TakeGLError("uploading a texture");
        // A partial write over a copy that was never read leaves the rest unknown.
        const bool wholeLevel = r.width == lv.width && r.height == lv.height;
        // Comparing sizes is enough, since Lock kept the area inside the level. On a fresh 64 x 64
        // dynamic texture, a discarding lock of 32 x 32 leaves the copy invalid and the next lock
        // that needs old contents reads back; one of 64 x 64 makes it valid.
        lv.copyValid = result == kOk && (lv.copyValid || wholeLevel);
    }
    // This also follows a read-only lock, so every lock of a static texture that keeps its
    // contents pays for a read-back.
    if (m_desc.usage != TextureUsage::Dynamic) {
        lv.copy.clear();
        lv.copy.shrink_to_fit();
        lv.copyValid = false;
    }
    return result;
}

// ---------------------------------------------------------------------------------------

GLCubeTexture::GLCubeTexture(GLDevice& device, int32_t edge, int32_t levels, Format format)
    : DeviceResource(device), m_edge(edge), m_levels(levels), m_format(format) {}

GLCubeTexture::~GLCubeTexture() { Retire(); }

std::unique_ptr<GLCubeTexture> GLCubeTexture::Create(GLDevice& device, int32_t edge, int32_t levels, Format format,
                                                     int32_t maxSize, Result& result) {
    FormatGL gl;
    // GetFormatGL also fills gl, which the allocation loop below relies on.
    if (edge <= 0 || edge > maxSize || levels < 0 || levels > FullChainLevels(edge, edge) || !GetFormatGL(format, gl)) {
        base::Report(base::Level::Error) << "Unable to create a cube texture of edge " << edge << " with " << levels
                                         << " levels";
        result = kInvalidCall;
        return nullptr;
    }
    if (levels == 0) {
        levels = FullChainLevels(edge, edge);
    }
    std::unique_ptr<GLCubeTexture> cube(new GLCubeTexture(device, edge, levels, format));
    glGenTextures(1, &cube->m_texture);
    glActiveTexture(GL_TEXTURE0 + kTransferUnit);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube->m_texture);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, levels - 1);
    ApplyFormatSwizzle(GL_TEXTURE_CUBE_MAP, format);
    // GL numbers the six face targets consecutively from positive X, so face 3 is negative Y.
    // Every face gets every level, as a cube with gaps is incomplete.
    for (int32_t face = 0; face < 6; ++face) {
        for (int32_t level = 0; level < levels; ++level) {
            const int32_t size = edge >> level > 0 ? edge >> level : 1;
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, static_cast<GLint>(gl.internalFormat), size,
                         size, 0, gl.transferFormat, gl.transferType, nullptr);
        }
    }
    result = TakeGLError("creating a cube texture");
    if (result != kOk) {
        return nullptr;
    }
    return cube;
}

void GLCubeTexture::ReleaseGL() {
    if (m_texture != 0) {
        glDeleteTextures(1, &m_texture);
        m_texture = 0;
    }
}

// Replaces one whole level of one face; there is no partial upload and no CPU copy.
Result GLCubeTexture::UploadFace(int32_t face, int32_t level, const void* pixels, int32_t pitch) {
    if (m_texture == 0 || face < 0 || face >= 6 || level < 0 || level >= m_levels || !pixels) {
        return kInvalidCall;
    }
    const int32_t size = m_edge >> level > 0 ? m_edge >> level : 1;
    // Rows may be padded but not shorter than the pixels they hold: level 2 of a cube with edge 64
    // is 16 wide, so at 4 bytes per pixel the pitch must be at least 64.
    if (pitch < size * static_cast<int32_t>(BytesPerPixel(m_format))) {
        return kInvalidCall;
    }
    glActiveTexture(GL_TEXTURE0 + kTransferUnit);
    glBindTexture(GL_TEXTURE_CUBE_MAP, m_texture);
    UploadArea(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, m_format, 0, 0, size, size,
               static_cast<const uint8_t*>(pixels), pitch);
    return TakeGLError("uploading a cube face");
}

}  // namespace gpu
