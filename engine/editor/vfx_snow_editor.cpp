/*
 * Ties the snow editor to its entry: Install registers Create, which returns a link for the given
 * entry, and the editor registers one brush for layers and one for wind.
 */
#include "engine/editor/vfx_snow_editor.h"

#include "engine/cutscene/particles/vfx_snow_layer.h"
#include "engine/editor/snow_editor_brushes.h"

namespace cutscene {



void VFXSnowEditor::Install() { VFXSnowLayer::SetEditorCreator(&VFXSnowEditor::Create); }

std::unique_ptr<EntryEditor> VFXSnowEditor::Create(VFXSnowLayer& entry) {
    return std::make_unique<VFXSnowEditorLink>(entry);
}

VFXSnowEditor::VFXSnowEditor(editor::EditorMain* host, VFXSnowLayer& entry)
    : EditorPlugin(host, &entry), m_Entry(entry) {
    SetHelpText(kHelp);
    // The factory captures this editor, so the brush is bound to it; the host argument is unused.
    RegisterBrush(kLayerBrushName, kKeyLayerBrush, [this](editor::EditorMain&) -> std::unique_ptr<editor::EditorBrush> {
        return std::make_unique<SnowEditLayerBrush>(*this);
    });
    RegisterBrush(kWindBrushName, kKeyWindBrush, [this](editor::EditorMain&) -> std::unique_ptr<editor::EditorBrush> {
        return std::make_unique<SnowEditWindBrush>(*this);
    });
}

vfx::VFXSnow* VFXSnowEditor::GetSnow() const { return m_Entry.GetSnow(); }

}  // namespace cutscene
