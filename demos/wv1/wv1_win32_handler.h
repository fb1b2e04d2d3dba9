#pragma once
// WV1Win32Handler: the game's window handler. It only names the game: its application id
// "mabelsthimbles" names the save folder (inside the company folder "velmora").

#include <string>

#include "engine/gameflow/window/window_handler_win32.h"

class WV1Win32Handler : public WindowHandlerWin32 {
public:
    std::string GetName() const override { return "mabelsthimbles"; }
};
