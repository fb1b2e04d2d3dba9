#pragma once
// cutscene::VFXSnowEditor: the in-game editor of a snow cutscene entry ("SnowVFX"): its
// layers of flakes and the wind they share. Two brushes: the layer brush (key 1) with its
// code panel, and the wind brush (key 2). F9 and F10 save and load the entry's snow file;
// the undo snapshots are the same files.
//
// The entry owns the editor while it is attached and reaches it through the creator that
// Install registers (its second CreateEditor call deletes it again). The entry's snow may
// be replaced (a load) or absent: the editor and its brushes always ask the entry for it.
//
// Positions are screen units; keys are Windows virtual-key codes. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/cutscene/particles/entry_editor.h"
#include "engine/editor/entry_editor_link.h"
#include "engine/editor/editor_plugin.h"

namespace vfx {
class VFXSnow;
}

namespace cutscene {

class VFXSnowLayer;

class VFXSnowEditor : public editor::EditorPlugin {
public:
    static constexpr const char* kHelp = "1:Edit snow layers\n2:Edit wind";
    static constexpr const char* kLayerBrushName = "SnowEditLayerBrush";
    static constexpr const char* kWindBrushName = "SnowEditWindBrush";
    static constexpr int32_t kKeyLayerBrush = 49;
    static constexpr int32_t kKeyWindBrush = 50;

    // Snow entries made or opened from now on get this editor from CreateEditor.
    static void Install();
    // The editor on the entry, wrapped as the entry's attached editor.
    static std::unique_ptr<EntryEditor> Create(VFXSnowLayer& entry);

    // The host may be null (the entry runs the editor on its own).
    VFXSnowEditor(editor::EditorMain* host, VFXSnowLayer& entry);

    VFXSnowLayer& GetEntry() const { return m_Entry; }
    // The entry's snow, or null.
    vfx::VFXSnow* GetSnow() const;

private:
    VFXSnowLayer& m_Entry;
};

// What the entry holds while the editor is attached: the entry's calls, handed to the editor
// in the framework's terms. The editor draws in the entry's last view.
class VFXSnowEditorLink : public editor::EntryEditorLink<EntryEditor, VFXSnowLayer, VFXSnowEditor> {
public:
    using EntryEditorLink::EntryEditorLink;
};

}  // namespace cutscene
