#pragma once
// The system's file dialogs: "open a file" and "save to a file", each a blocking dialog of
// its own process (the desktop's `zenity` program), started with an argument vector, never
// through a shell. Without the program, when it fails, or when the player cancels, the
// answer is the empty text. The calling process's working folder never changes.
//
// Main thread only; the call returns when the dialog closes.

#include <string>
#include <vector>

namespace platform {

struct FileDialogFilter {
    std::string description;  // "Images"
    std::string patterns;     // "*.dds;*.png;*.jpg": ';' separates, empty entries are skipped
};

struct FileDialogRequest {
    enum class Mode { Open, Save };

    Mode mode = Mode::Open;
    std::string title;
    // The folder the dialog starts in (relative to the working folder or absolute); empty
    // leaves the choice to the dialog.
    std::string folder;
    // Without a dot: appended (after a dot) to a saved name that has no extension of its
    // own. A picked file to open is answered as it is. Empty appends nothing.
    std::string defaultExtension;
    // In the order offered; the first is selected. A filter without a pattern is left out.
    std::vector<FileDialogFilter> filters;
};

// The chosen path, or the empty text. Saving asks before an existing file is replaced,
// also when the default extension makes the chosen name one that exists.
std::string RunFileDialog(const FileDialogRequest& request);

}  // namespace platform
