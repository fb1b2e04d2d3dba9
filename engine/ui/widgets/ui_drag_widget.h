#pragma once
// ui::UIDragWidget: a handle. Pressing it with the left button and moving the pointer drags
// its Target around the screen, kept inside the screen: the handle's parent, or the handle
// itself when it has no parent or its parent is the panel's root (a handle directly on a
// panel moves only itself). A drag start brings the panel to the front of its layer unless
// DoNotPushToFront is set, and runs StartDragScript; the release runs EndDragScript. Both
// scripts go through the host's console.
//
// One drag runs at a time in the whole program (s_DragTarget); the first handle to tick
// after the release ends it, running the end script of the handle that started it. The common drag mechanism
// (the "CanDrag" key) is switched off for this kind. Positions in screen units.

#include <string>

#include "engine/core/math/vector.h"
#include "engine/ui/widget/widget.h"

namespace ui {

class UIDragWidget : public UIWidget {
public:
    // The widget being dragged (none at rest) and the pointer's offset from its top-left
    // corner at the press; process-wide.
    static UIWidget* s_DragTarget;
    static math::Vec2 s_GrabOffset;

    UIDragWidget(UIWidget* parent, const std::string& name);
    // Ends the drag when this handle started it or is the one being dragged.
    ~UIDragWidget() override;

    UIWidget* GetDragRoot() const { return m_root; }
    UIWidget* GetDragTarget() const { return m_target; }
    const std::string& GetStartDragScript() const { return m_startDragScript; }
    const std::string& GetEndDragScript() const { return m_endDragScript; }
    bool IsDoNotPushToFront() const { return m_doNotPushToFront; }

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool SaveCustom(script::WriteLua& writer) override;
    // Finds Root and Target on the first tick, then follows the pointer while this
    // handle's target is dragged and ends the drag when the left button is up.
    bool Tick(float dt) override;
    bool OnMouseDown(const math::Vec2& point, int32_t button) override;
    UIWidget* Clone() override;

private:
    // The kind's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UIDragWidget>>& KindFields();
    void FindRootAndTarget();
    void FollowPointer(const math::Vec2& point);
    // Ends the running drag and runs the EndDragScript of the handle that started it.
    static void EndDrag();
    void RunScript(const std::string& script);

    // The handle that started the running drag: whichever handle sees the release first
    // ends the drag, and the starting handle's end script still runs exactly once.
    static UIDragWidget* s_DragHandle;

    UIWidget* m_root = nullptr;
    UIWidget* m_target = nullptr;
    std::string m_startDragScript;
    std::string m_endDragScript;
    bool m_doNotPushToFront = false;
    bool m_needsInit = true;
};

}  // namespace ui
