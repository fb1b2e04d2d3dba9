#pragma once
// The services a text block needs from the layers above the UI toolkit, installed once by
// the application (and by tests). Every member may be empty; an empty one answers as the
// comment says.

#include <functional>
#include <string>

namespace ui {

class UIText;

struct UITextServices {
    // True while the developer console is open: editing keys then do nothing. Empty: closed.
    std::function<bool()> isConsoleOpen;
    // Plays a UI sound by name (the key click of text boxes). Empty: silent.
    std::function<void(const std::string& sound)> playSound;
    // True for the text the UI manager has given the keyboard focus; only that text draws
    // its caret. Empty: no text has the focus.
    std::function<bool(const UIText& text)> hasFocus;
};

// Replaces the installed services.
void SetUITextServices(UITextServices services);
const UITextServices& GetUITextServices();

}  // namespace ui
