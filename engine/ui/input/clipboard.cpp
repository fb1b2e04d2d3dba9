/*
 * Passes clipboard calls to the current input host, reading into a local string first so a failed
 * read leaves the caller's unchanged.
 */
#include "engine/ui/input/clipboard.h"

#include "engine/ui/input/input_host.h"

namespace input {

bool GetClipboardText(std::string& text) {
    std::string read;
    if (!GetInputHost().GetClipboardText(read) || read.empty()) return false;
    text = std::move(read);
    return true;
}

bool SetClipboardText(const std::u16string& text) { return GetInputHost().SetClipboardText(text); }

}  // namespace input
