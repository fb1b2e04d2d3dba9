#pragma once
// wvh::WVHEditor: the level editor as the level sees it. The level owns the one it has, ticks
// and draws it, forwards the input the editor takes, and obeys its switches that hide props
// or every other object while it draws. WVHLevel::CreateEditor answers the editor of the maker
// installed with WVHLevel::SetEditorMaker (none without one); a test's level may answer its own.

#include <cstdint>

#include "engine/core/math/vector.h"
#include "engine/editor/editor_main.h"
#include "engine/ui/input/key_state.h"
#include "engine/ui/input/mouse_state.h"

namespace wvh {

class WVHLevel;

class WVHEditor : public editor::EditorMain {
public:
    // The editor works on this level, which owns it. With game (the level as an edited object)
    // the editor saves, loads and snapshots it; without, it is a stand-in that touches nothing.
    explicit WVHEditor(WVHLevel* level, editor::GameBase* game = nullptr) : EditorMain(game), m_Level(level) {}
    ~WVHEditor() override = default;

    virtual void Tick(float step) = 0;
    // Camera in level units, as the level's own drawing takes it.
    virtual void Render(const math::Vec2& camera, float zoom) = 0;

    // Input; an editor that does not use a kind ignores it. Positions in screen units.
    virtual void OnKeyDown(const input::KeyState& /*key*/) {}
    virtual void OnKeyHeld(const input::KeyState& /*key*/) {}
    virtual void OnMouseMove(const math::Vec2& /*previous*/, const math::Vec2& /*position*/) {}
    virtual bool OnMouseHeld(const input::MouseButtonState& /*button*/, const math::Vec2& /*position*/) {
        return false;
    }
    virtual void OnMousePress(const input::MouseButtonState& /*button*/, const math::Vec2& /*position*/) {}
    virtual void OnMouseClick(const input::MouseButtonState& /*button*/, const math::Vec2& /*position*/) {}
    virtual void OnMouseWheel(int32_t /*a*/, int32_t /*b*/) {}

    // The pointer and keys go to the editor instead of the level while this is on.
    bool TakesInput() const { return m_TakesInput; }
    // While on, the level's drawing skips its props / every object that is not a prop.
    bool HidesProps() const { return m_HideProps; }
    bool HidesOtherObjects() const { return m_HideOtherObjects; }

    // While the editor exists the level's Load asks this: false keeps every object of the
    // level file instead of holding back the ones the stage hides.
    virtual bool FiltersLevelObjects() const { return false; }

    WVHLevel* GetLevel() const { return m_Level; }

protected:
    WVHLevel* m_Level;
    bool m_TakesInput = false;
    bool m_HideProps = false;
    bool m_HideOtherObjects = false;
};

}  // namespace wvh
