#pragma once
// ui::UITouchScroll: turns press-and-drag with the mouse into an inertial scroll position.
// While the button is held the content follows the pointer; after the release it keeps
// sliding with decaying speed (a fling), eases back when it was pulled past an end (at half
// the pointer's speed while outside), and can stop on the nearest item of the linked list.
// It draws only two thin scroll-bar thumbs that fade out 0.25 s after it stops; its own
// images, text and children are never drawn. It never consumes input: every input
// operation answers false, so the widgets under it keep receiving the same events.
//
// Units: positions are scroll offsets in screen units, from the minimum (normally (0, 0))
// to the scroll maximum (content size minus the linked list's size); velocities are screen
// units per second. The position is not clamped: the settle state brings it back.
//
// A scroll list drives it through TouchScrollTarget: the list links itself with
// SetLinkedList, supplies its content and overflow, reads GetNormalisedPosition every frame
// and writes the position (with the state idle) when it moves by itself.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/ui/widget/widget.h"

namespace ui {

class UITouchScroll;

// What a touch-scroll widget needs of the list it drives. The scroll list implements it;
// destroying a target unlinks the touch-scroll widget that drives it.
class TouchScrollTarget {
public:
    TouchScrollTarget() = default;
    virtual ~TouchScrollTarget();
    TouchScrollTarget(const TouchScrollTarget&) = delete;
    TouchScrollTarget& operator=(const TouchScrollTarget&) = delete;

    // The size of everything the list can show, in screen units.
    virtual math::Vec2 GetContentSize() const = 0;
    // The list's own width and height, in screen units.
    virtual math::Vec2 GetViewSize() const = 0;
    // The part of the content that does not fit, per axis (at least 0).
    virtual math::Vec2 GetOverflow() const = 0;
    // The list wraps around: the position wraps into 0 to the maximum on scrolling axes.
    virtual bool IsCyclic() const = 0;
    // Screen units per second of the list's smooth scrolling; a fling with
    // StopAtNearestItem ends once it is slower than this.
    virtual float GetScrollSpeed() const = 0;
    // Scrolls the list to an item: one further in a direction of +1 or -1, the nearest one
    // in an axis of 0.
    virtual void SnapToNearestItem(const math::Vec2& direction) = 0;

    // The touch-scroll widget linked to this target, or null.
    UITouchScroll* GetTouchScroll() const { return m_touchScroll; }

private:
    friend class UITouchScroll;
    UITouchScroll* m_touchScroll = nullptr;
};

class UITouchScroll : public UIWidget {
public:
    enum class State : int32_t { kPressed, kSettle, kFling, kIdle };

    static constexpr int32_t kSampleCount = 4;
    // The extra sprite ticked with the widget.
    static constexpr int32_t kExtraSprite = 5;

    UITouchScroll(UIWidget* parent, const std::string& name);
    ~UITouchScroll() override;

    // Links the list (null unlinks). A list keeps at most one touch-scroll widget and a
    // widget drives at most one list: an earlier link on either side is dropped.
    void SetLinkedList(TouchScrollTarget* list);
    TouchScrollTarget* GetLinkedList() const { return m_list; }

    // Velocity samples and velocity cleared; the state stays.
    void Stop();
    // Without a linked list the content extent; with a list that has nothing to scroll the
    // minimum; otherwise the list's content size minus its size, at least 0 per axis
    // (refreshing the content extent and the scrolling axes).
    math::Vec2 GetScrollMaximum();
    // The position as a fraction of (maximum - minimum) per axis, 0 where that span is 0.
    math::Vec2 GetNormalisedPosition();
    // One step of the movement; Tick calls it while the widget is shown and active.
    void Update(float dt);

    const math::Vec2& GetPosition() const { return m_position; }
    void SetPosition(const math::Vec2& position) { m_position = position; }
    State GetState() const { return m_state; }
    void SetState(State state) { m_state = state; }
    const math::Vec2& GetMinimum() const { return m_minimum; }
    void SetMinimum(const math::Vec2& minimum) { m_minimum = minimum; }
    // Without a linked list this is the scroll maximum.
    const math::Vec2& GetContentExtent() const { return m_contentExtent; }
    void SetContentExtent(const math::Vec2& extent) { m_contentExtent = extent; }
    const math::Vec2& GetVelocity() const { return m_velocity; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool GetStopAtNearestItem() const { return m_stopAtNearestItem; }
    void SetStopAtNearestItem(bool on) { m_stopAtNearestItem = on; }
    bool GetRenderScrollbar() const { return m_renderScrollbar; }
    void SetRenderScrollbar(bool on) { m_renderScrollbar = on; }
    // Drives the thumbs' fading: restarted every step while the widget moves.
    const math::Counter& GetFadeTimer() const { return m_fade; }

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    bool OnMouseMove(const math::Vec2& previous, const math::Vec2& point) override;
    bool OnMouseDown(const math::Vec2& point, int32_t button) override;
    bool OnMouseUp(const math::Vec2& point, int32_t button) override;
    UIWidget* Clone() override;
    bool SaveCustom(script::WriteLua& writer) override;

protected:
    // What a clone of this kind or of a derived kind takes over: the host, the base widget's
    // fields and the motion (minimum, content extent, position, enabled, drag, velocity,
    // state, samples). The options keep the values the clone was made with.
    void CopyTouchScrollInto(UITouchScroll& clone) const;
    // The thumbs stay hidden until the fade timer restarts, which only the widget's own
    // movement does.
    void HideThumbs() { m_fade.Finish(); }

private:
    // The kind's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UITouchScroll>>& KindFields();
    void PushSample(const math::Vec2& velocity);
    math::Vec2 AverageSample() const;
    bool IsCyclicList() const { return m_list && m_list->IsCyclic(); }
    // Wraps the scrolling axes of a cyclic list into 0 to the maximum.
    void WrapPosition(const math::Vec2& maximum);
    void SettleStep(float dt, const math::Vec2& minimum, const math::Vec2& maximum);
    void FlingStep(float dt, const math::Vec2& minimum, const math::Vec2& maximum);
    // The linked list snaps to an item in the direction of the last drag.
    void SnapList();
    bool IsInside(const math::Vec2& minimum, const math::Vec2& maximum) const;

    TouchScrollTarget* m_list = nullptr;
    math::Counter m_fade;
    math::Vec2 m_minimum{0.0f, 0.0f};
    math::Vec2 m_contentExtent{0.0f, 0.0f};
    math::Vec2 m_position{0.0f, 0.0f};
    bool m_enabled = true;
    // Set in each step while the button is held in the pressed state; moves apply only then.
    bool m_dragActive = false;
    bool m_stopAtNearestItem = false;
    math::Vec2 m_pressPoint{0.0f, 0.0f};
    math::Vec2 m_releasePoint{0.0f, 0.0f};
    // The drag distance (screen units) beyond which a snap goes one item further.
    float m_snapThreshold = 0.05f;
    bool m_scrollsX = false;
    bool m_scrollsY = false;
    bool m_renderScrollbar = true;
    math::Vec2 m_velocity{0.0f, 0.0f};
    State m_state = State::kIdle;
    // The last four velocities, one per step and per applied move.
    std::array<math::Vec2, kSampleCount> m_samples{};
    int32_t m_sampleIndex = 0;
};

}  // namespace ui
