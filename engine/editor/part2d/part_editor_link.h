#pragma once
// part2d::PartEditorLink: the particle-file entry's ("P2DVFX") editor as the entry sees it.
// The entry makes one on its first CreateEditor and hands it its system and emitter (Adopt):
// the link opens a part2d::PartEditor on that system, which from then on owns it. On the
// second CreateEditor the entry takes the editor's system and emitter back and deletes the
// link with its editor. The entry's tick, drawing and input reach the editor through here;
// the view is the entry's last drawing origin and scale.
//
// Install makes every particle-file entry open this editor.

#include <memory>

#include "engine/cutscene/particles/vfx_p2d.h"
#include "engine/editor/part2d/part_editor.h"

namespace part2d {

class PartEditorLink : public cutscene::P2DEditor {
public:
    static void Install();

    explicit PartEditorLink(const cutscene::VFXP2D& entry) : m_Entry(entry) {}

    // The editor opens on the system; it makes an emitter of its own, so the entry's goes.
    void Adopt(std::unique_ptr<Part2D> system, std::unique_ptr<Part2DEmitter> emitter) override;
    std::unique_ptr<Part2D> ReleaseSystem() override;
    std::unique_ptr<Part2DEmitter> ReleaseEmitter() override;

    void Tick(float dt) override;
    void Render() override;
    void OnMouseHeld(int32_t button, const math::Vec2& point) override;
    void OnMousePress(int32_t button, const math::Vec2& point) override;
    void OnMouseClick(int32_t button, const math::Vec2& point) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override;
    void OnMouseWheel(int32_t sign, const math::Vec2& position) override;
    void OnKeyDown(uint32_t key) override;
    void OnKeyHeld(uint32_t key) override;

    PartEditor* GetEditor() const { return m_Editor.get(); }

private:
    const cutscene::VFXP2D& m_Entry;
    std::unique_ptr<PartEditor> m_Editor;
};

}  // namespace part2d
