/*
 * Forwards a particle-file entry's ticks, drawing and input to the PartEditor that the link owns.
 * Until Adopt has run there is no editor: the forwarding calls then do nothing and the release
 * calls return null. The two sides name mouse events differently, so a press arrives as
 * OnMouseDown and a click as OnMouseUp.
 */
#include "engine/editor/part2d/part_editor_link.h"

#include <utility>

namespace part2d {

void PartEditorLink::Install() {
    cutscene::VFXP2D::SetEditorCreator([](cutscene::VFXP2D& entry) -> std::unique_ptr<cutscene::P2DEditor> {
        return std::make_unique<PartEditorLink>(entry);
    });
}

void PartEditorLink::Adopt(std::unique_ptr<Part2D> system, std::unique_ptr<Part2DEmitter> emitter) {
    emitter.reset();
    // The old editor must be gone before the new one is built, since one editor is live at a time;
    // a plain assignment would construct the new one first and destroy the old one after it.
    m_Editor.reset();
    m_Editor = std::make_unique<PartEditor>(std::move(system));
}

std::unique_ptr<Part2D> PartEditorLink::ReleaseSystem() { return m_Editor ? m_Editor->ReleaseSystem() : nullptr; }

std::unique_ptr<Part2DEmitter> PartEditorLink::ReleaseEmitter() {
    return m_Editor ? m_Editor->ReleaseEmitter() : nullptr;
}

void PartEditorLink::Tick(float dt) {
    if (m_Editor) m_Editor->Tick(dt);
}

void PartEditorLink::Render() {
    if (m_Editor) m_Editor->Render(m_Entry.GetRenderPosition(), m_Entry.GetRenderScale());
}

void PartEditorLink::OnMouseHeld(int32_t button, const math::Vec2& point) {
    if (m_Editor) m_Editor->OnMouseHeld(button, point);
}

void PartEditorLink::OnMousePress(int32_t button, const math::Vec2& point) {
    if (m_Editor) m_Editor->OnMouseDown(button, point);
}

void PartEditorLink::OnMouseClick(int32_t button, const math::Vec2& point) {
    if (m_Editor) m_Editor->OnMouseUp(button, point);
}

void PartEditorLink::OnMouseMove(const math::Vec2& previous, const math::Vec2& position) {
    if (m_Editor) m_Editor->OnMouseMove(previous, position);
}

void PartEditorLink::OnMouseWheel(int32_t sign, const math::Vec2& position) {
    if (m_Editor) m_Editor->OnMouseWheel(sign, position);
}

void PartEditorLink::OnKeyDown(uint32_t key) {
    if (m_Editor) m_Editor->OnKeyDown(static_cast<int32_t>(key));
}

void PartEditorLink::OnKeyHeld(uint32_t key) {
    if (m_Editor) m_Editor->OnKeyHeld(static_cast<int32_t>(key));
}

}  // namespace part2d
