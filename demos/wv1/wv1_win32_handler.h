#pragma once
// WV1Win32Handler: the game's window handler. It names the game (its application id
// "mabelsthimbles" names the save folder inside the company folder "velmora"), asks before
// the window closes, and logs the first drawn frame.

#include <string>

#include "engine/gameflow/window/window_handler_win32.h"

class WV1Win32Handler : public WindowHandlerWin32 {
public:
    std::string GetName() const override { return "mabelsthimbles"; }
    // Closing the window asks "QUIT_YES_NO" first.
    bool ConfirmsClose() const override { return true; }
    // Called by the screens before the end of each drawn frame.
    bool OnFrameRendered(int32_t arg) override;
    int GetFramesDrawn() const { return m_framesDrawn; }

private:
    int m_framesDrawn = 0;
};
