#include "demos/wv1/wv1_win32_handler.h"

#include "engine/core/log/logger.h"

bool WV1Win32Handler::OnFrameRendered(int32_t arg) {
    if (++m_framesDrawn == 1) LOG_INIT << "First frame drawn";
    return WindowHandlerWin32::OnFrameRendered(arg);
}
