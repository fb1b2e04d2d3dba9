#pragma once
// lang::LevelDialogHooks: what the level file dialogs of GameScript ask of the layers above
// the text layer: the application's window handler (for the switches out of fullscreen and
// back), the prompt popup and the system's file dialog. The application derives from it and
// registers its set with GameScript::SetLevelDialogHooks; until then there is no window
// handler and every dialog answers the empty text, as a cancelled one does.

#include <string>
#include <utility>
#include <vector>

namespace graphics { class WindowHandler; }

namespace lang {

// One file dialog, as the level editors ask for it.
struct LevelFileDialog {
    bool save = false;
    // Appended (after a dot) to a saved name typed without an extension.
    std::string defaultExtension;
    std::string title;
    // The folder the dialog starts in.
    std::string folder;
    // (description, patterns): the patterns separated by ';', as "*.dds;*.png".
    std::vector<std::pair<std::string, std::string>> filters;
};

class LevelDialogHooks {
public:
    virtual ~LevelDialogHooks() = default;

    // The application's window handler; null without an application or a handler.
    virtual graphics::WindowHandler* GetWindowHandler() { return nullptr; }
    // Opens the prompt popup with the heading key, the message key and the button's text,
    // without a callback.
    virtual void StartPrompt(const std::u16string& title, const std::u16string& message,
                             const std::u16string& buttonText) {}
    // Blocks until the player closes the dialog: the chosen path, or the empty text.
    virtual std::string RunFileDialog(const LevelFileDialog& dialog) { return std::string(); }
};

}  // namespace lang
