/*
 * Registers the embedded icon when the handler is constructed, and logs the first rendered frame
 * before passing each frame on to the base window handler.
 */
#include "demos/wv1/wv1_win32_handler.h"

#include "engine/core/log/logger.h"
#include "engine/graphics/window/sdl/icon_resources.h"

namespace wv1 {

extern const uint8_t kIconPng[];
extern const size_t kIconPngSize;

WV1Win32Handler::WV1Win32Handler() {
    gameflow::RegisterIconResource(kIconResourceId, wv1::kIconPng, wv1::kIconPngSize);
}

bool WV1Win32Handler::OnFrameRendered(int32_t arg) {
    if (++m_framesDrawn == 1) LOG_INIT << "First frame drawn";
    return graphics::WindowHandlerWin32::OnFrameRendered(arg);
}

}  // namespace wv1
