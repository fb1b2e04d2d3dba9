#pragma once
// TouchScroll: scrolls and zooms a large content area (a world map, say) with the mouse. It
// is not a widget: its owner feeds it the pointer events, calls Update once per frame, reads
// the position and the zoom to draw the content, and may ask it to draw thin scroll bars
// that fade out once the view rests.
//
// Press and drag move the view, a release flings it with decaying speed, a view pulled past
// an edge eases back inside, a wheel or gesture zoom scales it around the pointer, and the
// program can move (SetScrollPos) or zoom (SetZoom) it to a target.
//
// Units: content coordinates are the owner's. The zoom is screen units per content unit and
// the screen is 1 by 1, so the view covers 1 / zoom content units in each axis; the
// position is the content point at the view's top-left corner. Screen points are
// normalised screen units.
//
// Derived scrollers change behaviour through the virtual operations below, most of them
// switches and tuning constants; their order is part of the interface, so new virtual
// operations go after the last one. Main thread only.

#include <cstdint>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"

namespace graphics { struct Vertex2D; }

namespace ui {

class TouchScroll {
public:
    // The numbers are part of the interface: derived scrollers compare against them.
    enum class State : int32_t {
        kSeek = 0,         // moving to the target position (SetScrollPos)
        kPressed = 1,      // a press is held; drags move the view
        kSettle = 2,       // easing back inside the bounds
        kFling = 3,        // sliding after a release
        kIdle = 4,         //
        kZoomGesture = 5,  // the zoom changes at the zoom speed (OnZoom)
        kZoomTo = 6,       // animating to the target zoom (SetZoom)
    };

    // Ends with Reset.
    TouchScroll();

    // ---- Virtual operations, in their fixed order ----

    virtual ~TouchScroll();
    // Zoom 1, position (0, 0), ready, idle, no velocity, and the screen margin taken again
    // from the renderer's letterbox offsets. Bounds, zoom range and frozen are kept.
    virtual void Reset();
    // One frame of dt seconds: the state's movement, then the fade of the scroll bars.
    virtual void Update(float dt);
    // Draws the fading scroll-bar thumbs over the scroll-bar area (the whole screen).
    virtual void RenderScrollbars();
    // A zoom gesture about a screen point at `zoomSpeed` zoom units per second, decaying each
    // step (a wheel notch is typically ±3). The third argument is not used.
    virtual void OnZoom(const math::Vec2& point, float zoomSpeed, bool unused);
    // Any button starts a press unless the point is over a UI panel, a program-driven
    // movement runs, or a second pointer is down as well.
    virtual void OnPress(int32_t button, const math::Vec2& point);
    // Ends a press with a fling at the average velocity of the last four frames.
    virtual void OnRelease(int32_t button, const math::Vec2& point);
    // A pointer move during a press: the view follows the pointer, at half speed past an
    // edge.
    virtual void OnDrag(const math::Vec2& previous, const math::Vec2& point);
    // A release without a point; the same as OnRelease.
    virtual void OnReleaseButton(int32_t button);
    // While frozen, Update does nothing; a running movement resumes once unfrozen.
    virtual void SetFrozen(bool frozen);
    virtual bool IsFrozen() const;
    // Gates the seek, pressed, settle and fling states and the scroll bars.
    virtual bool AllowsDrag() const { return true; }
    // Gates OnZoom and the zoom-gesture state.
    virtual bool AllowsZoom() const { return true; }
    // When false, every Update ends with the position clamped into the bounds.
    virtual bool AllowsOverscroll() const { return true; }
    virtual bool ShowsScrollbars() const { return true; }
    // Narrows the bounds by the screen margin (the letterbox around the game area).
    virtual bool UsesScreenMargin() const { return false; }
    // A zoom gesture stops at the zoom range's ends instead of pressing against them.
    virtual bool StopsZoomAtLimits() const { return false; }
    // Hooks for derived scrollers, not asked by TouchScroll itself.
    virtual bool CustomQuery1() const { return false; }
    // Content units: the longest step a seek takes as its distance (the seek's top speed is
    // this times the seek rate).
    virtual float GetMaxSeekDistance() const { return 10.0f; }
    // Per second: the fraction of the remaining distance a seek covers.
    virtual float GetSeekRate() const { return 4.0f; }
    // Per second: the fraction of the overshoot a settle or fling takes back.
    virtual float GetSettleRate() const { return 5.0f; }
    // Per second: the fraction of the remaining zoom difference a zoom-to covers.
    virtual float GetZoomRate() const { return 3.0f; }
    // Velocity kept per fling step.
    virtual float GetFriction() const { return 0.95f; }
    // Zoom speed kept per zoom-gesture step.
    virtual float GetZoomDamping() const { return 0.4f; }
    // Velocity kept per step while pressed.
    virtual float GetDragDamping() const { return 0.4f; }
    // Whether the user holds the view; derived scrollers answer from the state.
    virtual bool IsHeld() const { return false; }
    // Hooks for derived scrollers, not asked by TouchScroll itself.
    virtual bool CustomQuery2() const { return false; }
    virtual bool CustomQuery3() const { return false; }
    // Called by owners after they changed the zoom.
    virtual void OnZoomChanged() {}
    virtual void CustomNotify(int32_t value) {}
    virtual bool CustomQuery4() const { return true; }
    virtual bool CustomQuery5() const { return false; }
    virtual float CustomNumber() const { return 50.0f; }

    // ---- Plain operations ----

    // The content's rectangle in content units.
    void SetBounds(const math::Vec2& contentMinimum, const math::Vec2& contentMaximum);
    // The zoom range; (0, 0) until set, which holds every zoom change at 0.
    void SetZoomRange(float minimum, float maximum);
    // At once: the position becomes the target, clamped into the bounds. Otherwise a seek
    // moves there (when AllowsDrag), and presses wait until it has taken its first step; a
    // target beyond the bounds is sought at the nearest point inside them.
    void SetScrollPos(const math::Vec2& position, bool atOnce);
    // The target zoom is the value clamped into the zoom range. At once the zoom takes it
    // and the position stays; otherwise the view zooms about its centre, and with
    // `clampAfterZoom` stays inside the bounds meanwhile. Nothing happens at zoom 0.
    void SetZoom(float zoom, bool atOnce, bool clampAfterZoom);
    // Forgets the velocity and the velocity samples.
    void Stop();
    // Seek, pressed, settle and fling are taken only when AllowsDrag, the zoom gesture only
    // when AllowsZoom; idle and zoom-to always.
    void SetState(State state);

    // The lowest position: the content minimum, moved in by the screen margin / zoom when
    // UsesScreenMargin (and the zoom is not 0).
    math::Vec2 GetMinimum() const;
    // The highest position: the content maximum less the view's size (1 / zoom) and, when
    // UsesScreenMargin, the screen margin / zoom; never below 0. (0, 0) at zoom 0.
    math::Vec2 GetMaximum() const;

    const math::Vec2& GetPosition() const { return m_position; }
    float GetZoom() const { return m_zoom; }
    State GetState() const { return m_state; }
    // No program-driven movement (seek, zoom) is under way: presses are accepted.
    bool IsReady() const { return m_ready; }
    // Content units per second.
    const math::Vec2& GetVelocity() const { return m_velocity; }
    float GetTargetZoom() const { return m_targetZoom; }
    // Screen units, taken by Reset.
    const math::Vec2& GetScreenMargin() const { return m_screenMargin; }

protected:
    static constexpr int32_t kSampleCount = 4;

    // The average of the velocity samples.
    math::Vec2 AverageVelocity() const;
    // position := anchor content point - zoom anchor / zoom: the anchored content point
    // stays under the anchor. At zoom 0 the anchor content point alone.
    void PlaceAtZoomAnchor();

    math::Vec2 m_contentMin;
    math::Vec2 m_contentMax;
    math::Vec2 m_position;
    float m_zoom = 1.0f;
    float m_zoomMin = 0.0f;
    float m_zoomMax = 0.0f;
    bool m_ready = true;
    // Set by each Update while pressed; OnDrag moves the view only then.
    bool m_dragActive = false;
    bool m_frozen = false;
    // Screen point that stays fixed during a zoom, and the content point under it.
    math::Vec2 m_zoomAnchor;
    math::Vec2 m_anchorContent;
    math::Vec2 m_targetPosition;
    float m_targetZoom = 1.0f;
    bool m_clampAfterZoom = false;
    math::Vec2 m_velocity;
    // Zoom units per second of a zoom gesture.
    float m_zoomSpeed = 0.0f;
    State m_state = State::kIdle;
    // Restarted by every Update that is not idle; the scroll bars fade over its second half.
    math::Counter m_fadeTimer;
    // The screen rectangle the scroll bars are drawn in.
    math::Vec2 m_scrollbarMin{0.0f, 0.0f};
    math::Vec2 m_scrollbarMax{1.0f, 1.0f};
    // The letterbox offsets in screen units.
    math::Vec2 m_screenMargin;
    // The last four velocities, one per Update; m_sampleIndex is the newest.
    math::Vec2 m_samples[kSampleCount];
    int32_t m_sampleIndex = 0;
    // When false, a press while the first two pointers both hold the left button is ignored.
    bool m_twoPointerPress = false;

private:
    // One Update step of each moving state, between the bounds of this step.
    void StepSeek(float dt, const math::Vec2& min, const math::Vec2& max);
    void StepPressed();
    void StepSettle(float dt, const math::Vec2& min, const math::Vec2& max);
    void StepFling(float dt, const math::Vec2& min, const math::Vec2& max);
    void StepZoomGesture(float dt);
    void StepZoomTo(float dt);
    // The zoom is at an end of the range and the speed pushes past it.
    bool PressesZoomLimit(float zoomSpeed) const;
    void PushVelocitySample();
    // Adds the bar thumbs' quads to `out`; returns the vertices written.
    uint32_t BuildScrollbarQuads(graphics::Vertex2D* out) const;
};

}  // namespace ui
