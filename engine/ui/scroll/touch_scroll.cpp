#include "engine/ui/scroll/touch_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/time/clock.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/ui_manager.h"

namespace ui {

namespace {

// A seek closer than this to its target, a fling slower than this, a zoom speed or a zoom
// difference below this counts as finished.
constexpr float kRestThreshold = 0.0001f;
// A settle step smaller than this lands on the bound.
constexpr float kSnapThreshold = 0.00001f;
// Past an edge a drag moves the view at this fraction of the pointer's speed.
constexpr float kOverscrollDrag = 0.5f;
// Seconds: the bars stay fully visible over the first half, then fade out.
constexpr float kFadeTime = 0.5f;
constexpr float kBarAlpha = 0.5f;
// The thumbs' placement across and along their bar, in pixels from the area's edges.
constexpr float kThumbStartInset = 6.0f;
constexpr float kThumbEndInset = 8.0f;
constexpr float kBarOuterInset = 8.0f;
constexpr float kBarInnerInset = 2.0f;

// Into [lo, hi]. When the content is smaller than the view (lo above hi) the lower bound
// wins, so the view shows the content from its start.
float ClampAxis(float value, float lo, float hi) { return std::max(lo, std::min(value, hi)); }

math::Vec2 ClampInto(const math::Vec2& p, const math::Vec2& lo, const math::Vec2& hi) {
    return {ClampAxis(p.x, lo.x, hi.x), ClampAxis(p.y, lo.y, hi.y)};
}

bool InsideAxis(float value, float lo, float hi) { return lo <= value && value <= hi; }

bool InsideThumb(const math::Vec2& p, const math::Vec2& lo, const math::Vec2& hi) {
    return InsideAxis(p.x, lo.x, hi.x) && InsideAxis(p.y, lo.y, hi.y);
}

// One settle step of an axis: a fraction k of the way back to the bound it lies beyond.
float SettleAxis(float p, float lo, float hi, float k) {
    if (InsideAxis(p, lo, hi)) return p;
    const float bound = p < lo ? lo : hi;
    const float delta = (bound - p) * k;
    return std::fabs(delta) <= kSnapThreshold ? bound : p + delta;
}

// One fling step of an axis: inside the bounds it slides on; outside it loses its velocity
// and eases a fraction k of the way toward the nearer bound.
void FlingAxis(float& p, float& v, bool inside, float lo, float hi, float k, float dt) {
    if (inside) {
        p += v * dt;
        return;
    }
    v = 0.0f;
    const float bound = std::fabs(lo - p) <= std::fabs(hi - p) ? lo : hi;
    p += (bound - p) * k;
}

bool LeftButtonDown(int32_t pointerId) {
    const input::MousePointer* pointer = input::Mouse::GetInstance().GetPointer(pointerId);
    return pointer && pointer->buttons[input::kMouseLeft].down;
}

// A thumb along one bar running from a0 to a1 (screen units): where it starts and ends for
// the view's position in content of that size. False when the size or the zoom is 0.
bool PlaceThumb(float a0, float a1, float position, float contentSize, float zoom, float pixel, float& start,
                float& end) {
    const float viewed = contentSize * zoom;
    if (contentSize == 0.0f || viewed == 0.0f) return false;
    const float length = a1 - a0;
    const float lo = a0 + kThumbStartInset * pixel;
    const float hi = a1 - kThumbEndInset * pixel;
    const float unclamped = a0 + length * position / contentSize;
    start = ClampAxis(unclamped, lo, hi);
    end = ClampAxis(unclamped + length / viewed, lo, hi);
    return true;
}

// The thumb's rectangle in the outer colour, then the same inset by a pixel in the inner one.
uint32_t BuildThumb(const math::Vec2& topLeft, const math::Vec2& bottomRight, uint32_t outer, uint32_t inner,
                    graphics::Vertex2D* out) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const math::Vec2 pixel(screen.invWidth, screen.invHeight);
    const math::Vec2 uv0(0.0f, 0.0f), uv1(1.0f, 1.0f);
    uint32_t count = BuildQuad(topLeft, bottomRight - topLeft, uv0, uv1, outer, out);
    count += BuildQuad(topLeft + pixel, bottomRight - topLeft - pixel * 2.0f, uv0, uv1, inner, out + count);
    return count;
}

}  // namespace

TouchScroll::TouchScroll() {
    m_fadeTimer.Start(kFadeTime);
    TouchScroll::Reset();
}

TouchScroll::~TouchScroll() = default;

void TouchScroll::Reset() {
    m_zoom = 1.0f;
    m_position.Clear();
    m_ready = true;
    m_dragActive = false;
    m_state = State::kIdle;
    m_screenMargin.Clear();
    if (const graphics::Graphics* renderer = graphics::Graphics::Instance()) {
        const math::ScreenMetrics& screen = math::GetScreenMetrics();
        m_screenMargin.Set(static_cast<float>(renderer->GetLetterboxOffsetX()) * screen.invWidth,
                           static_cast<float>(renderer->GetLetterboxOffsetY()) * screen.invHeight);
    }
    Stop();
}

// ---- Bounds and plain operations ----

math::Vec2 TouchScroll::GetMinimum() const {
    if (!UsesScreenMargin() || m_zoom == 0.0f) return m_contentMin;
    return m_contentMin + m_screenMargin / m_zoom;
}

math::Vec2 TouchScroll::GetMaximum() const {
    if (m_zoom == 0.0f) return {0.0f, 0.0f};
    const float view = 1.0f / m_zoom;
    math::Vec2 max(m_contentMax.x - view, m_contentMax.y - view);
    if (UsesScreenMargin()) max -= m_screenMargin / m_zoom;
    return {std::max(max.x, 0.0f), std::max(max.y, 0.0f)};
}

void TouchScroll::SetBounds(const math::Vec2& contentMinimum, const math::Vec2& contentMaximum) {
    m_contentMin = contentMinimum;
    m_contentMax = contentMaximum;
}

void TouchScroll::SetZoomRange(float minimum, float maximum) {
    m_zoomMin = minimum;
    m_zoomMax = maximum;
}

void TouchScroll::SetScrollPos(const math::Vec2& position, bool atOnce) {
    m_targetPosition = position;
    if (atOnce) {
        m_position = ClampInto(position, GetMinimum(), GetMaximum());
        return;
    }
    // Ready stays set when no seek can start: nothing would ever set it again.
    SetState(State::kSeek);
    if (m_state == State::kSeek) m_ready = false;
}

void TouchScroll::SetZoom(float zoom, bool atOnce, bool clampAfterZoom) {
    if (m_zoom == 0.0f) return;
    m_targetZoom = ClampAxis(zoom, m_zoomMin, m_zoomMax);
    m_clampAfterZoom = clampAfterZoom;
    if (atOnce) {
        m_zoom = m_targetZoom;
        return;
    }
    m_zoomAnchor.Set(0.5f, 0.5f);
    m_anchorContent = m_position + m_zoomAnchor / m_zoom;
    m_state = State::kZoomTo;
    m_ready = false;
}

void TouchScroll::Stop() {
    for (math::Vec2& sample : m_samples) sample.Clear();
    m_sampleIndex = 0;
    m_velocity.Clear();
}

void TouchScroll::SetState(State state) {
    switch (state) {
        case State::kSeek:
        case State::kPressed:
        case State::kSettle:
        case State::kFling:
            if (!AllowsDrag()) return;
            break;
        case State::kZoomGesture:
            if (!AllowsZoom()) return;
            break;
        case State::kIdle:
        case State::kZoomTo:
            break;
    }
    m_state = state;
}

void TouchScroll::SetFrozen(bool frozen) { m_frozen = frozen; }

bool TouchScroll::IsFrozen() const { return m_frozen; }

math::Vec2 TouchScroll::AverageVelocity() const {
    math::Vec2 sum;
    for (const math::Vec2& sample : m_samples) sum += sample;
    return sum / static_cast<float>(kSampleCount);
}

void TouchScroll::PushVelocitySample() {
    m_sampleIndex = (m_sampleIndex + 1) % kSampleCount;
    m_samples[m_sampleIndex] = m_velocity;
}

// ---- Input ----

void TouchScroll::OnPress(int32_t button, const math::Vec2& point) {
    (void)button;
    if (ui::UIManager::GetInstance().IsMouseOverUI(point) || !m_ready) return;
    if (!m_twoPointerPress && LeftButtonDown(0) && LeftButtonDown(1)) return;
    SetState(State::kPressed);
    Stop();
}

void TouchScroll::OnRelease(int32_t button, const math::Vec2& point) {
    (void)button;
    (void)point;
    if (m_state != State::kPressed || !m_ready) return;
    m_velocity = AverageVelocity();
    SetState(State::kFling);
}

void TouchScroll::OnReleaseButton(int32_t button) { OnRelease(button, math::Vec2()); }

void TouchScroll::OnDrag(const math::Vec2& previous, const math::Vec2& point) {
    // At zoom 0 a pointer move covers no content distance: the view stays.
    if (m_state != State::kPressed || !m_dragActive || m_zoom == 0.0f) return;
    // The view follows the pointer: the content moves with it, the position against it.
    math::Vec2 d = (previous - point) / m_zoom;
    const float step = util::Clock::Instance().GetDt();
    m_velocity = step != 0.0f ? d / step : math::Vec2();
    if (!InsideThumb(m_position, GetMinimum(), GetMaximum())) d *= kOverscrollDrag;
    m_position += d;
}

// ---- Update ----

void TouchScroll::Update(float dt) {
    if (IsFrozen()) return;
    const math::Vec2 min = GetMinimum();
    const math::Vec2 max = GetMaximum();
    PushVelocitySample();
    m_dragActive = false;
    m_fadeTimer.Tick(dt);
    switch (m_state) {
        case State::kSeek:
            StepSeek(dt, min, max);
            break;
        case State::kPressed:
            StepPressed();
            break;
        case State::kSettle:
            StepSettle(dt, min, max);
            break;
        case State::kFling:
            StepFling(dt, min, max);
            break;
        case State::kZoomGesture:
            StepZoomGesture(dt);
            break;
        case State::kZoomTo:
            StepZoomTo(dt);
            break;
        case State::kIdle:
            break;
    }
    if (m_state != State::kIdle) m_fadeTimer.Restart();
    if (!AllowsOverscroll()) m_position = ClampInto(m_position, min, max);
}

void TouchScroll::StepSeek(float dt, const math::Vec2& min, const math::Vec2& max) {
    // A target beyond the bounds is sought at the nearest point inside them, where the
    // clamped position comes to rest; aiming past it would never arrive.
    const math::Vec2 target = ClampInto(m_targetPosition, min, max);
    math::Vec2 d = target - m_position;
    if (std::fabs(d.x) < kRestThreshold && std::fabs(d.y) < kRestThreshold) {
        m_position = target;
        m_state = State::kIdle;
    } else {
        const float maxDistance = GetMaxSeekDistance();
        if (d.Length() > maxDistance) d = d.Normalize() * maxDistance;
        m_position += d * GetSeekRate() * dt;
    }
    m_position = ClampInto(m_position, min, max);
    m_ready = true;
}

void TouchScroll::StepPressed() {
    m_velocity *= GetDragDamping();
    m_dragActive = true;
}

void TouchScroll::StepSettle(float dt, const math::Vec2& min, const math::Vec2& max) {
    const float k = GetSettleRate() * dt;
    m_position.Set(SettleAxis(m_position.x, min.x, max.x, k), SettleAxis(m_position.y, min.y, max.y, k));
    if (InsideThumb(m_position, min, max)) m_state = State::kIdle;
}

void TouchScroll::StepFling(float dt, const math::Vec2& min, const math::Vec2& max) {
    const bool insideX = InsideAxis(m_position.x, min.x, max.x);
    const bool insideY = InsideAxis(m_position.y, min.y, max.y);
    const float k = GetSettleRate() * dt;
    m_velocity *= GetFriction();
    FlingAxis(m_position.x, m_velocity.x, insideX, min.x, max.x, k, dt);
    FlingAxis(m_position.y, m_velocity.y, insideY, min.y, max.y, k, dt);
    if (std::fabs(m_velocity.x) < kRestThreshold && std::fabs(m_velocity.y) < kRestThreshold) SetState(State::kSettle);
}

// ---- Zoom ----

void TouchScroll::OnZoom(const math::Vec2& point, float zoomSpeed, bool unused) {
    (void)unused;
    if (!AllowsZoom() || std::isnan(zoomSpeed)) return;
    if (StopsZoomAtLimits() && PressesZoomLimit(zoomSpeed)) return;
    m_zoomAnchor = point;
    m_anchorContent = m_zoom != 0.0f ? m_position + point / m_zoom : m_position;
    m_zoomSpeed = zoomSpeed;
    SetState(State::kZoomGesture);
    m_ready = false;
}

bool TouchScroll::PressesZoomLimit(float zoomSpeed) const {
    return (m_zoom <= m_zoomMin && zoomSpeed < 0.0f) || (m_zoom >= m_zoomMax && zoomSpeed > 0.0f);
}

void TouchScroll::PlaceAtZoomAnchor() {
    m_position = m_zoom != 0.0f ? m_anchorContent - m_zoomAnchor / m_zoom : m_anchorContent;
}

void TouchScroll::StepZoomGesture(float dt) {
    if (StopsZoomAtLimits() && PressesZoomLimit(m_zoomSpeed)) {
        m_zoomSpeed = 0.0f;
        m_state = State::kSettle;
        m_ready = true;
        return;
    }
    m_zoom = ClampAxis(m_zoom + m_zoomSpeed * dt, m_zoomMin, m_zoomMax);
    PlaceAtZoomAnchor();
    m_zoomSpeed *= GetZoomDamping();
    if (std::fabs(m_zoomSpeed) < kRestThreshold) {
        m_state = State::kSettle;
        m_ready = true;
    }
}

void TouchScroll::StepZoomTo(float dt) {
    const float d = m_targetZoom - m_zoom;
    if (std::fabs(d) < kRestThreshold) {
        m_zoom = m_targetZoom;
        m_state = State::kSettle;
        m_ready = true;
    } else {
        m_zoom += GetZoomRate() * d * dt;
    }
    m_zoom = ClampAxis(m_zoom, m_zoomMin, m_zoomMax);
    PlaceAtZoomAnchor();
    if (m_clampAfterZoom) m_position = ClampInto(m_position, GetMinimum(), GetMaximum());
}

// ---- Scroll bars ----

void TouchScroll::RenderScrollbars() {
    if (!AllowsDrag() || !ShowsScrollbars() || m_fadeTimer.IsDone()) return;
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    const uint32_t count = BuildScrollbarQuads(vertices);
    if (count == 0) return;
    graphics->SetTexture(0, nullptr);
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
}

uint32_t TouchScroll::BuildScrollbarQuads(graphics::Vertex2D* out) const {
    const float progress = m_fadeTimer.GetProgress();
    const float alpha = progress > 0.5f ? kBarAlpha - (progress - 0.5f) : kBarAlpha;
    const uint32_t outer = ColorFromFloats(0.0f, 0.0f, 0.0f, alpha);
    const uint32_t inner = ColorFromFloats(0.8f, 0.8f, 0.8f, alpha);
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float px = screen.invWidth, py = screen.invHeight;
    const math::Vec2& a0 = m_scrollbarMin;
    const math::Vec2& a1 = m_scrollbarMax;
    const math::Vec2 min = GetMinimum(), max = GetMaximum();
    const math::Vec2 content = m_contentMax - m_contentMin;
    uint32_t count = 0;
    float start = 0.0f, end = 0.0f;
    if (min.x < max.x && PlaceThumb(a0.x, a1.x, m_position.x, content.x, m_zoom, px, start, end)) {
        count += BuildThumb({start, a1.y - kBarOuterInset * py}, {end, a1.y - kBarInnerInset * py}, outer, inner,
                            out + count);
    }
    if (min.y < max.y && PlaceThumb(a0.y, a1.y, m_position.y, content.y, m_zoom, py, start, end)) {
        count += BuildThumb({a1.x - kBarOuterInset * px, start}, {a1.x - kBarInnerInset * px, end}, outer, inner,
                            out + count);
    }
    return count;
}

}  // namespace ui
