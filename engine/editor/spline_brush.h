#pragma once
// editor::SplineBrush: draws a spline node by node. A left click adds a node at the pointer;
// a left click on an inner node picks it up, so that it follows the pointer until the next
// left click drops it. The first and the last node cannot be picked up (the last one always
// trails the pointer, drawing the next segment). A right click removes the node held, or else
// the first node near the pointer.
//
// The brush never finishes by itself: the editor drops it (Space), and a spline of two nodes
// or more then goes to the editor's spline receiver, which keeps a copy; a shorter one is
// discarded. Positions are world positions of the pointer (BrushView::ScreenToWorld).

#include <cstdint>
#include <functional>

#include "engine/core/math/spline_cache_2d.h"
#include "engine/editor/editor_brush.h"

namespace editor {

class BrushView;

class SplineBrush : public EditorBrush {
public:
    // Hears the finished spline (at least two nodes) when the brush goes away.
    using SplineDone = std::function<void(const math::SplineCache2D& spline)>;

    static constexpr float kDrawStep = 0.01f;
    static constexpr uint32_t kCursorColour = 0xFFFF0000u;
    // Half the side of the cursor box, in pixels at view scale 1.
    static constexpr float kCursorHalfPixels = 5.0f;

    SplineBrush(const BrushView& view, SplineDone onDone);
    // Hands the spline over when it has two nodes or more.
    ~SplineBrush() override;

    // Lets the held node (or the trailing last node) follow the pointer and queues the
    // spline and a red box around the pointer for the debug drawing.
    void Render() override;
    // The editor's frame: the view itself comes from the brush's view.
    void Render(const math::Vec2& viewOrigin, float viewScale) override { Render(); }
    // The click; the pointer comes from the brush's view.
    void OnLeftClick(const math::Vec2& point) override { OnLeftClick(); }
    bool OnRightClick(const math::Vec2& point) override { return RightClick(); }

    // Picks up an inner node near the pointer, or adds a node there; with a node held, drops
    // it.
    void OnLeftClick() override;
    // Removes the held node, or else the first node near the pointer. False when there is
    // neither: the click is left to the editor.
    bool RightClick();
    // Moves the held node to the pointer, or the last node when none is held (node 0 counts
    // as none).
    void DragNode();

    const math::SplineCache2D& GetSpline() const { return m_Spline; }
    // The node held, -1 when none.
    int32_t GetSelected() const { return m_Selected; }

private:
    const BrushView& m_View;
    SplineDone m_OnDone;
    math::SplineCache2D m_Spline{0.001f, 50};
    int32_t m_Selected = -1;
};

}  // namespace editor
