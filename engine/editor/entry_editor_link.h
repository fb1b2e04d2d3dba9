#pragma once
// editor::EntryEditorLink: what a cutscene entry holds while its editor is attached. It owns
// the editor and hands it the entry's tick, drawing (in the entry's last view) and input in
// the framework's terms; a kind's link adds the calls only its entry makes.
//
// Interface: the entry kind's editor interface; Entry: the entry; Editor: an editor made
// from (host, entry).

#include <cstdint>

#include "engine/core/math/vector.h"

namespace editor {

template <class Interface, class Entry, class Editor>
class EntryEditorLink : public Interface {
public:
    explicit EntryEditorLink(Entry& entry) : m_Entry(entry), m_Editor(nullptr, entry) {}

    void Tick(float dt) override { m_Editor.Tick(dt); }
    void Render() override { m_Editor.Render(m_Entry.GetRenderPosition(), m_Entry.GetRenderScale()); }
    void OnMouseHeld(int32_t button, const math::Vec2& point) override { m_Editor.OnMouseHeld(button, point); }
    void OnMousePress(int32_t button, const math::Vec2& point) override { m_Editor.OnMouseDown(button, point); }
    void OnMouseClick(int32_t button, const math::Vec2& point) override { m_Editor.OnMouseUp(button, point); }
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override {
        m_Editor.OnMouseMove(previous, position);
    }
    void OnMouseWheel(int32_t sign, const math::Vec2& position) override { m_Editor.OnMouseWheel(sign, position); }
    void OnKeyDown(uint32_t key) override { m_Editor.OnKeyDown(static_cast<int32_t>(key)); }
    void OnKeyHeld(uint32_t key) override { m_Editor.OnKeyHeld(static_cast<int32_t>(key)); }

    Editor& GetEditor() { return m_Editor; }

protected:
    Entry& m_Entry;
    Editor m_Editor;
};

}  // namespace editor
