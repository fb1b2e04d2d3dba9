#pragma once
// WV1Win32Handler: the game's window handler. It names the game (its application id
// "mabelsthimbles" names the save folder inside the company folder "velmora"), gives the
// window the game's icon, asks before the window closes, and logs the first drawn frame.

#include <string>

#include "engine/graphics/window/sdl/window_handler_win32.h"

namespace wv1 {

class WV1Win32Handler : public graphics::WindowHandlerWin32 {
public:
    // The program's icon resource: a thimble (res/icon.png compiled in).
    static constexpr int32_t kIconResourceId = 101;

    // Registers the icon resource.
    WV1Win32Handler();
    std::string GetName() const override { return "mabelsthimbles"; }
    int32_t GetIconResourceId() const override { return kIconResourceId; }
    // Closing the window asks "QUIT_YES_NO" first.
    bool ConfirmsClose() const override { return true; }
    // Called by the screens before the end of each drawn frame.
    bool OnFrameRendered(int32_t arg) override;
    int GetFramesDrawn() const { return m_framesDrawn; }

private:
    int m_framesDrawn = 0;
};

}  // namespace wv1
