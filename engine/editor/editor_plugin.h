#pragma once
// editor::EditorPlugin: an editor that runs nested inside another editor (its host). The
// host ticks and draws it first and offers it every input event; the answers below tell the
// host what it then leaves out. A plug-in closes itself with SetDone: the host calls its
// OnClose and deletes it on the next tick. Main thread only.

#include <string>

#include "engine/editor/editor_main.h"

namespace ui {
class UIWidget;
}

namespace editor {

class EditorPlugin : public EditorMain {
public:
    // The host may be null (a plug-in used on its own).
    EditorPlugin(EditorMain* host, GameBase* game) : EditorMain(game), m_Host(host) {}
    // An open question closes with its editor: its answer would reach an editor that is gone.
    ~EditorPlugin() override;

    // The host does no tick of its own after ticking the plug-in.
    virtual bool BlocksTick() const { return false; }
    // The host draws nothing of its own; the host then also counts as inactive.
    virtual bool BlocksRender() const { return false; }
    // After forwarding an input event the host stops handling it.
    virtual bool BlocksInput() const { return true; }
    // The host's F9 and F10 open the plug-in's dialogs instead of its own.
    virtual bool HandlesSaveLoad() const { return false; }
    // The host does not forward mouse events / key events.
    virtual bool IgnoresMouse() const { return false; }
    virtual bool IgnoresKeys() const { return false; }

    EditorMain* GetHost() const { return m_Host; }
    bool IsDone() const { return m_Done; }
    // Asks the host to close the plug-in.
    void SetDone(bool done) { m_Done = done; }

    // The popup manager's yes/no box "Yesno" with the buttons "YES_TXT" and "NO_TXT" and the
    // message (UTF-8); "yes" calls the callback with this editor, "no" only closes the box.
    // False when the box cannot open.
    using AnswerCallback = void (*)(EditorPlugin& editor);
    bool AskYesNo(const std::string& message, AnswerCallback onYes);
    bool IsAsking() const { return s_Asking == this; }

protected:
    EditorMain* m_Host;
    bool m_Done = false;

private:
    static bool OnAnswer(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnNoAnswer(void* self, int32_t eventId, ui::UIWidget* widget);

    // The one yes/no box answers the editor that asked last, and nobody once it has gone.
    static EditorPlugin* s_Asking;
    AnswerCallback m_OnYes = nullptr;
};

}  // namespace editor
