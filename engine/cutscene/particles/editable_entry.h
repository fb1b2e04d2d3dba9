#pragma once
// cutscene::EditableEntry: a cutscene entry kind that hosts an in-game editor. Mouse input and
// held keys go to the attached editor and to nothing else; each kind keeps its editor under
// its own type and answers which one is attached, and handles key presses itself (some keys
// do something without an editor).
//
// cutscene::FreeRunningEntry, below, adds the no-op slots of the kinds without a timeline.

#include <cstdint>

#include "engine/cutscene/entries/vfx_entry.h"
#include "engine/cutscene/particles/entry_editor.h"

namespace cutscene {

class EditableEntry : public VFXEntry {
public:
    void OnMouseHeld(int32_t button, const math::Vec2& point) override;
    void OnMousePress(int32_t button, const math::Vec2& point) override;
    void OnMouseClick(int32_t button, const math::Vec2& point) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override;
    void OnMouseWheel(int32_t sign, const math::Vec2& position) override;
    void OnKeyHeld(uint32_t key) override;
    bool HasEditor() const override { return GetAttachedEditor() != nullptr; }

protected:
    // Null while no editor is attached.
    virtual EntryEditor* GetAttachedEditor() const = 0;
};

// A kind without a timeline that runs freely from load on: seeking, pausing, rewinding,
// restarting and the cache's resets change nothing, and nothing is hit.
class FreeRunningEntry : public EditableEntry {
public:
    void RenderOverlay(const math::Vec2&, float) override {}
    void SetTime(float) override {}
    void Restart() override {}
    void OnRelease() override {}
    void ResetState() override {}
    void ReleaseResources() override {}
    void Rewind() override {}
    bool HitTest(const math::Vec2&, bool) override { return false; }
};

}  // namespace cutscene
