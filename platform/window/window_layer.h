#pragma once
// The window layer: everything the rest of the program may use of platform/window. Its
// parts can be included one by one, and the engine includes only this header or the parts
// named here:
//   window.h             the game window, its OpenGL context, displays and events
//   desktop.h            services without a window: the video system, the key state, the
//                        clipboard, message boxes, web addresses, the preferred language and
//                        the one-instance lock
//   cursor.h             the system's mouse cursor and its show/hide counter
//   file_dialog.h        the system's blocking "open" and "save" file dialogs
//   virtual_key_codes.h  named virtual-key codes; header-only, so naming keys needs no link
// The rest of the folder (virtual_keys.h, the .cpp files) is the layer's own.

#include "platform/window/cursor.h"
#include "platform/window/desktop.h"
#include "platform/window/file_dialog.h"
#include "platform/window/virtual_key_codes.h"
#include "platform/window/window.h"
