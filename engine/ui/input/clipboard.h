#pragma once
// The system clipboard for text editing, through the window's InputHost.

#include <string>

namespace input {

// Fills `text` with the clipboard's text in UTF-8. True only when the clipboard held a
// non-empty text; otherwise `text` keeps what it had.
bool GetClipboardText(std::string& text);

// Puts the text on the clipboard in place of its content. False when that fails.
bool SetClipboardText(const std::u16string& text);

}  // namespace input
