// Dx9Graphics: screenshots of the finished frame and the gamma ramps of fullscreen play.
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/graphics/dx9/device/dx9_display_modes.h"
#include "engine/graphics/dx9/device/dx9_error_text.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/gamma/gamma_ramp.h"
#include "platform/image/image_codec.h"

namespace graphics {

namespace {

// The back buffer's format as the number a request reports.
int32_t FormatNumber(gpu::Format format) {
    // A format without a case of its own is reported as X8R8G8B8, so the request still gets a
    // usable number.
    switch (format) {
        case gpu::Format::A8R8G8B8: return kDx9FormatA8R8G8B8;
        case gpu::Format::R5G6B5: return kDx9FormatR5G6B5;
        default: return kDx9FormatX8R8G8B8;
    }
}

void LogDxError(gpu::Result result) { LOG_WARNING << "DX Error: " << DxErrorText(result); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Screenshots.

void Dx9Graphics::FlushScreenshot() {
    // The request is owned here from now on: each early return below destroys it, and its callback
    // is then not called.
    std::unique_ptr<ScreenshotRequest> request = TakePendingScreenshot();
    if (!request) return;
    if (!m_device) {
        LOG_WARNING << "Unable to take screenshot: can't lock the backbuffer";
        LogDxError(gpu::kInvalidCall);
        return;
    }
    const bool toMemory = (request->flags & kScreenshotToMemory) != 0;
    const bool jpg = (request->flags & kScreenshotJpg) != 0;
    request->fullName = request->baseName + (jpg ? ".jpg" : ".png");
    LOG_COMMENT << "Saving screenshot at " << request->fullName;

    const gpu::PresentParams& params = m_device->GetPresentParams();
    const uint32_t backWidth = static_cast<uint32_t>(params.backBufferWidth);
    const uint32_t backHeight = static_cast<uint32_t>(params.backBufferHeight);
    uint32_t width = backWidth;
    uint32_t height = backHeight;
    // The halving rounds down: 1365 becomes 682, and a side of 1 becomes 0, which the size test
    // below turns into a failure.
    if ((request->flags & kScreenshotHalfSize) != 0) {
        width /= 2;
        height /= 2;
    }
    request->width = static_cast<int32_t>(width);
    request->height = static_cast<int32_t>(height);
    // This is the value a saved file's request reports; a picture kept in memory replaces it with
    // its bytes per pixel further down.
    request->formatOrBytesPerPixel = FormatNumber(params.backBufferFormat);
    if (width == 0 || height == 0) {
        LOG_WARNING << "Unable to take screenshot : failed to create temp surface";
        LogDxError(gpu::kInvalidCall);
        return;
    }

    // The back buffer comes as 32-bit pixels whatever its format; the picture takes the
    // back buffer's own format after the scaling.
    img::Picture back(backWidth, backHeight, img::Format::A8R8G8B8);
    // Geometry still queued in the batch has to reach the device before the read, or it would be
    // missing from the picture.
    FlushBatch();
    // The read fills a picture of the full back buffer size even for a half-size request; the
    // reduction happens afterwards on the copy.
    const gpu::Result read = m_device->ReadBackBuffer(back.pixels.data(), static_cast<int32_t>(back.Pitch()));
    if (!gpu::Succeeded(read)) {
        LOG_WARNING << "Unable to take screenshot : couldn't copy the background surface over";
        LogDxError(read);
        return;
    }
    if (width != backWidth || height != backHeight) back = img::Resize(back, width, height, img::Filter::Box);
    img::Picture shot;
    img::ConvertFormat(back, params.backBufferFormat, shot);

    if (toMemory) {
        // For a 640 pixel wide picture, a pitch of 2560 bytes gives 4 and a pitch of 1280 gives 2.
        // This has to be worked out before the pixels are moved out of the picture.
        request->formatOrBytesPerPixel = static_cast<int32_t>(shot.Pitch() / width);
        request->data = std::move(shot.pixels);
    } else {
        const img::Status saved =
            img::SaveImageFile(request->fullName, {shot}, jpg ? img::FileFormat::JPG : img::FileFormat::PNG);
        if (saved != img::Status::Ok) {
            LOG_WARNING << "Unable to take screenshot : couldn't save " << request->fullName << " ("
                        << img::StatusText(saved) << ")";
            return;
        }
    }
    // Both the memory and the file path end here. The request dies when this method returns, so a
    // callback must take what it needs from it during the call.
    if (request->callback) request->callback(*request);
}

// ---------------------------------------------------------------------------------------
// Gamma.

bool Dx9Graphics::SupportsGamma() { return !m_windowed; }

void Dx9Graphics::SetGamma(float red, float green, float blue) {
    // In a window the call is dropped before the base class sees it, so the new values are not
    // kept for a later switch to fullscreen.
    if (!m_device || !SupportsGamma()) return;
    Graphics::SetGamma(red, green, blue);
    platform::GammaRamp ramp;
    BuildGammaChannel(m_gammaRed, ramp.red);
    BuildGammaChannel(m_gammaGreen, ramp.green);
    BuildGammaChannel(m_gammaBlue, ramp.blue);
    // The device layer has no calibrated ramps: with or without calibration the ramp is the
    // same.
    const gpu::Result result = m_device->SetGammaRamp(ramp);
    // A refused ramp is logged and nothing more; the values passed to the base class are not
    // rolled back.
    if (!gpu::Succeeded(result)) {
        LOG_WARNING << "Unable to set the gamma ramp, the display keeps its own";
        LogDxError(result);
    }
}

}  // namespace graphics
