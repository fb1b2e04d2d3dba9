// The back buffer and presentation. When the window's drawable has the back buffer's size
// (and can hold what it holds), the back buffer is the window's own framebuffer: frames
// are drawn straight into it and presenting only swaps. Otherwise an offscreen framebuffer
// holds the frame and presenting stretches it into the window.
//
// Targets keep their top row at GL's bottom; the window keeps it at the top. Drawing into
// the window therefore turns clip-space y over (the vertex programs' u_flipY), the
// viewport and scissor rows, and the winding that culling sees.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/report.h"
#include "platform/gpu/gl_device.h"
#include "platform/gpu/gl_texture.h"
#include "platform/window/present_fit.h"

namespace gpu {

bool GLDevice::WindowCanHoldBackBuffer() const {
    GLint depth = 0;
    GLint stencil = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil);
    TakeGLError("asking the window's framebuffer its sizes");
    return depth >= 24 && stencil >= 8;
}

Result GLDevice::CreateBackBuffer(const PresentParams& params) {
    // Only an A8R8G8B8 back buffer keeps alpha; the others read it as 1, blending included.
    const GLenum colour = params.backBufferFormat == Format::A8R8G8B8 ? GL_RGBA8 : GL_RGB8;
    glGenRenderbuffers(1, &m_backColour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_backColour);
    glRenderbufferStorage(GL_RENDERBUFFER, colour, params.backBufferWidth, params.backBufferHeight);
    glGenRenderbuffers(1, &m_backDepthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_backDepthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, params.backBufferWidth, params.backBufferHeight);
    glGenFramebuffers(1, &m_backFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_backFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_backColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_backDepthStencil);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    Result result = TakeGLError("creating the back buffer");
    if (result == kOk && status != GL_FRAMEBUFFER_COMPLETE) {
        base::Report(base::Level::Error) << "The back buffer of " << params.backBufferWidth << " x "
                                         << params.backBufferHeight << " cannot be drawn into";
        result = kNotAvailable;
    }
    return result;
}

void GLDevice::ReleaseBackBuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_backFramebuffer);
    glDeleteRenderbuffers(1, &m_backColour);
    glDeleteRenderbuffers(1, &m_backDepthStencil);
    m_backFramebuffer = m_backColour = m_backDepthStencil = 0;
}

bool GLDevice::WindowFitsBackBuffer() {
    int32_t width = 0, height = 0;
    m_window.GetDrawableSize(width, height);
    if (width != m_params.backBufferWidth || height != m_params.backBufferHeight) {
        return false;
    }
    if (m_direct) {
        return true;
    }
    // The size asked for may not be granted (no window manager to make a window
    // fullscreen): before drawing into the window, ask what it really is, now and then.
    if (m_framesSinceSizeAsked > 0 && m_framesSinceSizeAsked < kFramesBetweenSizeQuestions) {
        ++m_framesSinceSizeAsked;
        return false;
    }
    m_framesSinceSizeAsked = 1;
    m_window.GetGrantedSize(width, height);
    return width == m_params.backBufferWidth && height == m_params.backBufferHeight;
}

Result GLDevice::ChooseBackBuffer() {
    // The window keeps alpha, so an A8R8G8B8 back buffer could live there too; but what it
    // holds would reach a compositing desktop as the window's transparency.
    const bool direct = m_windowHoldsBackBuffer && m_params.backBufferFormat == Format::X8R8G8B8 &&
                        WindowFitsBackBuffer();
    Result result = kOk;
    if (direct != m_direct || (!direct && m_backFramebuffer == 0)) {
        m_direct = direct;
        m_framesSinceSizeAsked = 0;
        if (direct) {
            ReleaseBackBuffer();
        } else if (m_backFramebuffer == 0) {
            result = CreateBackBuffer(m_params);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer());
        ApplyTargetOrientation();
    }
    return result;
}

bool GLDevice::DrawsToWindow() const { return m_direct && !m_target; }

void GLDevice::ApplyTargetOrientation() {
    ApplyViewport();
    ApplyFrontFace();
    ApplyWriteMasks();
}

Result GLDevice::Present() {
    if (m_state != DeviceState::Operational) {
        return kDeviceLost;
    }
    if (m_inScene) {
        return kInvalidCall;
    }
    if (!m_direct) {
        int32_t width = 0, height = 0;
        m_window.GetDrawableSize(width, height);
        const int32_t bw = m_params.backBufferWidth;
        const int32_t bh = m_params.backBufferHeight;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_backFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A back buffer of another shape than the window (a fullscreen mode the display did
        // not switch to) keeps its aspect between black bands.
        const platform::PresentRect rect = platform::FitPresentRect(bw, bh, width, height);
        if (rect.width != width || rect.height != height) {
            glDisable(GL_SCISSOR_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            ApplyWriteMasks();
        }
        // The window's rows run bottom-up: the copy turns the image over.
        const int32_t top = height - rect.y;
        glBlitFramebuffer(0, 0, bw, bh, rect.x, top, rect.x + rect.width, top - rect.height, GL_COLOR_BUFFER_BIT,
                          rect.width == bw && rect.height == bh ? GL_NEAREST : GL_LINEAR);
    }
    m_window.SwapBuffers();
    m_compilerIdle.FramePresented();
    m_streamVertices.FrameEnded();
    m_streamIndices.FrameEnded();
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer());
    // The window may have changed size since the last frame.
    const Result chosen = ChooseBackBuffer();
    const Result presented = TakeGLError("presenting");
    return chosen != kOk ? chosen : presented;
}

Result GLDevice::CopyBackBuffer(Texture& target) {
    GLTexture* texture = dynamic_cast<GLTexture*>(&target);
    if (!texture || !texture->IsRenderTarget() || !texture->BelongsTo(this)) {
        return kInvalidCall;
    }
    const int32_t width = texture->GetDesc().width;
    const int32_t height = texture->GetDesc().height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_direct ? 0 : m_backFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, texture->GetFramebuffer());
    // From the window the rows turn over on the way.
    glBlitFramebuffer(0, 0, m_params.backBufferWidth, m_params.backBufferHeight, 0, m_direct ? height : 0, width,
                      m_direct ? 0 : height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer());
    return TakeGLError("copying the back buffer");
}

Result GLDevice::ReadBackBuffer(void* pixels, int32_t pitch) {
    if (!pixels || pitch < m_params.backBufferWidth * 4 || pitch % 4 != 0) {
        return kInvalidCall;
    }
    const int32_t width = m_params.backBufferWidth;
    const int32_t height = m_params.backBufferHeight;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_direct ? 0 : m_backFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch / 4);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer());
    if (m_direct) {
        // The window's rows come bottom row first.
        auto* bytes = static_cast<uint8_t*>(pixels);
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        std::vector<uint8_t> row(rowBytes);
        for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            uint8_t* a = bytes + static_cast<size_t>(top) * static_cast<size_t>(pitch);
            uint8_t* b = bytes + static_cast<size_t>(bottom) * static_cast<size_t>(pitch);
            std::memcpy(row.data(), a, rowBytes);
            std::memcpy(a, b, rowBytes);
            std::memcpy(b, row.data(), rowBytes);
        }
    }
    return TakeGLError("reading the back buffer");
}

}  // namespace gpu
