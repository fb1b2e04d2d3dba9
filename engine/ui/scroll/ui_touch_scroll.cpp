/*
 * Lets the pointer drag and fling a list's content, and draws thumbs that fade once the motion
 * ends. A press enters kPressed, moves shift m_position and record velocities in a ring of
 * samples, and the release averages them into a fling. Tick runs Update, which slows the fling
 * until it either settles inside the bounds or hands over to the list's snapping, and then rests
 * in kIdle. Positions here are lengths in screen units; the list reads them as fractions through
 * GetNormalisedPosition. List and widget point at each other, and SetLinkedList keeps both ends in
 * step.
 */
#include "engine/ui/scroll/ui_touch_scroll.h"

#include <cmath>

#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/time/clock.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

namespace {

// Seconds the thumbs take to fade out once the widget stops; they stay fully visible for
// the first half.
constexpr float kFadeSeconds = 0.5f;
// Per-step factors: the velocity kept while held and while flinging.
constexpr float kDragDamping = 0.4f;
// Applied once per Update and not scaled by dt, so the slowdown depends on the frame rate: about
// half the speed is left after 14 steps.
constexpr float kFriction = 0.95f;
// Fraction of the distance to a bound covered per second while easing back.
constexpr float kSettleRate = 5.0f;
// A fling slower than this (screen units per second) has stopped.
constexpr float kStopSpeed = 0.0001f;
// An easing step this small lands on the bound.
constexpr float kLandDistance = 0.00001f;
// A list that overflows by no more than this has nothing to scroll.
constexpr float kNoOverflow = 0.0001f;
// Thumb geometry in pixels: kept this far from the widget's ends, drawn this far in from
// the edge and this thick.
constexpr float kThumbEndGap = 6.0f;
constexpr float kThumbOuter = 8.0f;
constexpr float kThumbInner = 2.0f;
// Render subtracts the progress beyond one half from this value, so the fade ends at exactly 0
// only while this is 0.5.
constexpr float kThumbAlpha = 0.5f;
constexpr uint32_t kThumbOuterColour = 0xFF000000u;
constexpr uint32_t kThumbInnerColour = 0xFFCCCCCCu;  // 0.8 grey

// A missing pointer counts as a released button, which ends a drag.
bool IsLeftButtonDown() {
    const input::MousePointer* pointer = input::Mouse::GetInstance().GetPointer(0);
    return pointer && pointer->buttons[input::kMouseLeft].down;
}

// One axis of the settle state: eases a position outside [low, high] toward the bound.
float SettleTouchAxis(float position, float low, float high, float k) {
    float bound;
    if (position < low)
        bound = low;
    else if (position > high)
        bound = high;
    else
        return position;
    // With dt 0.02, k is 0.1: a position of -0.2 against a low bound of 0 moves by 0.02 to -0.18.
    const float delta = (bound - position) * k;
    // Easing by a fraction only creeps closer, so the last tiny step jumps onto the bound itself;
    // SettleStep needs that to find the position inside and go idle.
    return std::fabs(delta) <= kLandDistance ? bound : position + delta;
}

// Wraps a position into 0 to the maximum as repeated adding or subtracting of the maximum
// would. Nothing to wrap into without a positive maximum.
float WrapAxis(float position, float maximum) {
    if (!(maximum > 0.0f)) return position;
    if (position > maximum) {
        position = std::fmod(position, maximum);
        // An exact multiple stays at the far end instead of jumping to the start: with a maximum
        // of 1, 2.5 becomes 0.5 but 2.0 becomes 1.
        if (position == 0.0f) position = maximum;
    }
    if (position < 0.0f) {
        position = std::fmod(position, maximum);
        // std::fmod keeps the sign, so -2.5 with a maximum of 1 first gives -0.5, then 0.5.
        if (position < 0.0f) position += maximum;
    }
    return position;
}

// One axis of the fling: a position that started inside the bounds slides on (wrapping when
// asked); one outside loses its speed and eases toward the nearer bound by the fraction k.
void FlingTouchAxis(float& position, float& velocity, bool inside, float low, float high, float k, float dt, bool wrap) {
    // A step may carry the position past a bound when it does not wrap; the next step then finds
    // it outside and turns to easing back.
    if (inside) {
        position += velocity * dt;
        if (wrap) position = WrapAxis(position, high);
        return;
    }
    velocity = 0.0f;
    const float bound = position < low ? low : high;
    position += (bound - position) * k;
}

// The thumb along one axis, from the widget's start `origin` over `length` (render units):
// its start and end, clamped into the gaps at both ends.
void ThumbSpan(float origin, float length, float ratioStart, float ratioLength, float gap, float& start, float& end) {
    const float low = origin + gap, high = origin + length - gap;
    // The end is measured from the unclamped start, so a list pulled past its beginning gets a
    // shorter thumb: ratios -0.1 and 0.5 over a length of 1 with a gap of 0.01 give 0.01 to 0.4,
    // not 0.01 to 0.51.
    start = origin + length * ratioStart;
    end = start + length * ratioLength;
    start = std::fmin(std::fmax(start, low), high);
    end = std::fmin(std::fmax(end, low), high);
}

// The thumb rectangle in the outer colour, then inset by one pixel in the inner colour.
uint32_t BuildTouchThumb(const math::Vec2& min, const math::Vec2& max, const math::Vec2& pixel, float alpha, graphics::Vertex2D* out) {
    const math::Vec2 uv0{0.0f, 0.0f}, uv1{1.0f, 1.0f};
    uint32_t count = BuildQuad(min, max - min, uv0, uv1, ColorSetAlpha(kThumbOuterColour, alpha), out);
    // Moving the corner by one pixel and taking two off the size leaves a one-pixel outline on all
    // four sides. The vertices go behind those of the outer quad, and the sum is returned so that
    // the caller can append the next thumb.
    count += BuildQuad(min + pixel, max - min - pixel * 2.0f, uv0, uv1, ColorSetAlpha(kThumbInnerColour, alpha),
                       out + count);
    return count;
}

}  // namespace

// ---- TouchScrollTarget ----

TouchScrollTarget::~TouchScrollTarget() {
    // Clears the widget's pointer to this target, which would otherwise outlive it.
    if (m_touchScroll) m_touchScroll->SetLinkedList(nullptr);
}

// ---- Links ----

UITouchScroll::UITouchScroll(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
    m_kind = kKindTouchScroll;
    m_fade.Start(kFadeSeconds);
}

UITouchScroll::~UITouchScroll() { SetLinkedList(nullptr); }

// The link is one to one. The old list forgets this widget, and a widget that held the new list
// loses it, so neither side is left pointing at a partner that has moved on. Null unlinks.
void UITouchScroll::SetLinkedList(TouchScrollTarget* list) {
    if (m_list == list) return;
    if (m_list) m_list->m_touchScroll = nullptr;
    m_list = list;
    if (!list) return;
    if (list->m_touchScroll) list->m_touchScroll->m_list = nullptr;
    list->m_touchScroll = this;
}

// ---- Movement ----

void UITouchScroll::Stop() {
    // Old samples have to go too, or the next release would average them into its fling. State and
    // position stay as they are.
    m_samples.fill(math::Vec2{0.0f, 0.0f});
    m_sampleIndex = 0;
    m_velocity = {0.0f, 0.0f};
}

void UITouchScroll::PushSample(const math::Vec2& velocity) {
    m_sampleIndex = (m_sampleIndex + 1) % kSampleCount;
    m_samples[m_sampleIndex] = velocity;
}

math::Vec2 UITouchScroll::AverageSample() const {
    math::Vec2 sum{0.0f, 0.0f};
    for (const math::Vec2& sample : m_samples) sum += sample;
    // Divides by the full ring even when few samples were pushed since Stop; the zeros left in it
    // weaken a fling after a very short drag.
    return sum / static_cast<float>(kSampleCount);
}

// The largest position, and more than a getter: with a list it also refreshes m_contentExtent and
// the m_scrollsX and m_scrollsY flags that dragging and wrapping rely on. Content 3 long in a view
// of 1 gives 2.
math::Vec2 UITouchScroll::GetScrollMaximum() {
    if (!m_list) return m_contentExtent;
    const math::Vec2 overflow = m_list->GetOverflow();
    // Returning the minimum makes the range empty, which is how Update and Render recognise that
    // there is nothing to scroll.
    if (overflow.x <= kNoOverflow && overflow.y <= kNoOverflow) return m_minimum;
    m_contentExtent = m_list->GetContentSize();
    const math::Vec2 view = m_list->GetViewSize();
    m_scrollsX = m_contentExtent.x != view.x;
    m_scrollsY = m_contentExtent.y != view.y;
    return {std::fmax(m_contentExtent.x - view.x, 0.0f), std::fmax(m_contentExtent.y - view.y, 0.0f)};
}

// While the content is pulled past an end the result lies below 0 or above 1; GetScrollOffset lets
// that through for a list with a touch-scroll widget. An axis without a span answers 0.
math::Vec2 UITouchScroll::GetNormalisedPosition() {
    if (m_position.x == 0.0f && m_position.y == 0.0f) return {0.0f, 0.0f};
    const math::Vec2 span = GetScrollMaximum() - m_minimum;
    return {span.x != 0.0f ? m_position.x / span.x : 0.0f, span.y != 0.0f ? m_position.y / span.y : 0.0f};
}

// The bounds themselves count as inside, since settling ends exactly on one of them.
bool UITouchScroll::IsInside(const math::Vec2& minimum, const math::Vec2& maximum) const {
    return minimum.x <= m_position.x && m_position.x <= maximum.x && minimum.y <= m_position.y &&
           m_position.y <= maximum.y;
}

void UITouchScroll::WrapPosition(const math::Vec2& maximum) {
    if (!IsCyclicList()) return;
    if (m_scrollsX) m_position.x = WrapAxis(m_position.x, maximum.x);
    if (m_scrollsY) m_position.y = WrapAxis(m_position.y, maximum.y);
}

void UITouchScroll::Update(float dt) {
    const math::Vec2 maximum = GetScrollMaximum();
    const math::Vec2 minimum = m_minimum;
    if (maximum.x == minimum.x && maximum.y == minimum.y) return;
    // One sample per step, also while the pointer rests. Held still, a velocity of 1 is damped to
    // 0.4 and then 0.16, and these samples fill the ring, so pausing before the release takes the
    // force out of the fling.
    PushSample(m_velocity);
    m_dragActive = false;
    switch (m_state) {
        case State::kPressed:
            if (IsLeftButtonDown()) {
                m_velocity = m_velocity * kDragDamping;
                // OnMouseMove drags only once this is set, so moves between the press and the
                // first Update that sees the button down are ignored.
                m_dragActive = true;
            } else {
                // The button is polled as well, so a release that never reached OnMouseUp still
                // ends the drag. A press by another button ends here too, because only the left
                // one is checked.
                m_velocity = AverageSample();
                m_state = State::kFling;
            }
            break;
        case State::kSettle:
            SettleStep(dt, minimum, maximum);
            break;
        case State::kFling:
            FlingStep(dt, minimum, maximum);
            break;
        case State::kIdle:
            break;
    }
    // Restarted on every step in motion, so the fade only begins to run out once the state is
    // kIdle.
    if (m_state != State::kIdle) m_fade.Restart();
}

void UITouchScroll::SettleStep(float dt, const math::Vec2& minimum, const math::Vec2& maximum) {
    const float k = kSettleRate * dt;
    m_position.x = SettleTouchAxis(m_position.x, minimum.x, maximum.x, k);
    m_position.y = SettleTouchAxis(m_position.y, minimum.y, maximum.y, k);
    // Both axes must be back within bounds before the widget rests.
    if (IsInside(minimum, maximum)) m_state = State::kIdle;
}

void UITouchScroll::FlingStep(float dt, const math::Vec2& minimum, const math::Vec2& maximum) {
    // Inside or not is decided before anything moves.
    const bool insideX = minimum.x <= m_position.x && m_position.x <= maximum.x;
    const bool insideY = minimum.y <= m_position.y && m_position.y <= maximum.y;
    const float k = kSettleRate * dt;
    m_velocity = m_velocity * kFriction;
    const bool cyclic = IsCyclicList();
    // Only a cyclic list wraps, and only along an axis whose content differs in size from the
    // view.
    FlingTouchAxis(m_position.x, m_velocity.x, insideX, minimum.x, maximum.x, k, dt, cyclic && m_scrollsX);
    FlingTouchAxis(m_position.y, m_velocity.y, insideY, minimum.y, maximum.y, k, dt, cyclic && m_scrollsY);
    if (m_list && m_stopAtNearestItem) {
        const float speed = m_list->GetScrollSpeed();
        // Snapping takes over as soon as the fling is slower than the list's own scrolling on both
        // axes. The widget goes idle first: from here the list plays the movement and puts this
        // widget in place through PlaceTouchScroll.
        if (std::fabs(m_velocity.x) < speed && std::fabs(m_velocity.y) < speed) {
            m_state = State::kIdle;
            SnapList();
        }
    } else if (std::fabs(m_velocity.x) < kStopSpeed && std::fabs(m_velocity.y) < kStopSpeed) {
        // Reached on both axes together; an axis outside its bounds has already lost its velocity,
        // so it does not delay this.
        m_state = State::kSettle;
    }
}

void UITouchScroll::SnapList() {
    // Press minus release, because content moves against the scroll direction: pressing at x 0.6
    // and releasing at 0.4 gives 0.2, which above the threshold asks for the next column. Shorter
    // drags give 0 and snap to the nearest one. Needs a linked list, which FlingStep checks.
    const math::Vec2 d = m_pressPoint - m_releasePoint;
    auto direction = [this](float distance) {
        if (distance > m_snapThreshold) return 1.0f;
        if (distance < -m_snapThreshold) return -1.0f;
        return 0.0f;
    };
    m_list->SnapToNearestItem({direction(d.x), direction(d.y)});
}

// ---- Widget operations ----

// A clone keeps its own options: only the motion is copied.
const KindFieldTable<UITouchScroll>& UITouchScroll::KindFields() {
    using S = FieldSave;
    using T = UITouchScroll;
    constexpr FieldClone kOwn = FieldClone::kNotCopied;
    static const KindFieldTable<T> kFields = {
        {"StopAtNearestItem", &T::m_stopAtNearestItem, false, S::kAlways, {}, kOwn},
        {"RenderScrollbar", &T::m_renderScrollbar, true, S::kAlways, {}, kOwn},
    };
    return kFields;
}

bool UITouchScroll::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    LoadKindFields(*this, table, KindFields());
    return true;
}

bool UITouchScroll::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    SaveKindFields(*this, writer, KindFields());
    return true;
}

UIWidget* UITouchScroll::Clone() {
    auto* clone = new UITouchScroll(m_parent, NextCloneName());
    CopyTouchScrollInto(*clone);
    return clone;
}

// Sets no list link on the clone, since a list can have only one touch-scroll widget. Until it is
// linked, the clone scrolls over the copied m_contentExtent.
void UITouchScroll::CopyTouchScrollInto(UITouchScroll& clone) const {
    clone.m_host = m_host;
    clone.CopyFieldsFrom(*this);
    CopyKindFields(clone, *this, KindFields());
    clone.m_minimum = m_minimum;
    clone.m_contentExtent = m_contentExtent;
    clone.m_position = m_position;
    clone.m_enabled = m_enabled;
    clone.m_dragActive = m_dragActive;
    clone.m_velocity = m_velocity;
    clone.m_state = m_state;
    clone.m_samples = m_samples;
    clone.m_sampleIndex = m_sampleIndex;
}

bool UITouchScroll::Tick(float dt) {
    if (m_visible && IsActiveInTree()) {
        m_sprites[kExtraSprite].Tick(dt);
        UIWidget::Tick(dt);
        m_fade.Advance(dt);
        Update(dt);
    } else {
        // Hiding the widget ends a drag or fling for good, so nothing resumes when it is shown
        // again. The position is kept.
        m_state = State::kIdle;
        Stop();
    }
    return true;
}

// Answers false even when it takes the press, as do the other pointer handlers here: the widget
// watches the pointer without claiming the event.
bool UITouchScroll::OnMouseDown(const math::Vec2& point, int32_t button) {
    UIWidget::OnMouseDown(point, button);
    if (HitTest(point) && m_enabled) {
        m_state = State::kPressed;
        // Touching the content halts a running fling and empties the samples for the new drag.
        Stop();
        m_pressPoint = point;
    }
    return false;
}

bool UITouchScroll::OnMouseMove(const math::Vec2& previous, const math::Vec2& point) {
    if (!HitTest(point)) {
        // The pointer left the widget: the drag ends as a release would.
        if (m_state == State::kPressed && m_enabled) {
            m_velocity = AverageSample();
            m_state = State::kFling;
        }
        return false;
    }
    if (m_state != State::kPressed || !m_dragActive) return false;
    // The content follows the pointer.
    math::Vec2 d = previous - point;
    const float step = util::Clock::Instance().GetDt();
    // Two moves within a step of zero length would divide by zero, so such a move counts as no
    // velocity.
    m_velocity = step > 0.0f ? d / step : math::Vec2{0.0f, 0.0f};
    PushSample(m_velocity);
    const math::Vec2 maximum = GetScrollMaximum();
    const bool outsideX = m_scrollsX && (m_position.x < m_minimum.x || m_position.x > maximum.x);
    const bool outsideY = m_scrollsY && (m_position.y < m_minimum.y || m_position.y > maximum.y);
    // Past an end the content follows at half speed: a move of 0.04 shifts it by 0.02. One axis
    // outside slows both. The velocity sampled above keeps its full value.
    if (outsideX || outsideY) d = d * 0.5f;
    m_position += d;
    // On a cyclic list the position comes round at once, so dragging never stays beyond an end.
    WrapPosition(maximum);
    return false;
}

bool UITouchScroll::OnMouseUp(const math::Vec2& point, int32_t button) {
    UIWidget::OnMouseUp(point, button);
    if (m_state == State::kPressed && m_enabled) {
        // Outside the kPressed state a release changes nothing, so a drag already ended by leaving
        // the widget is not flung a second time.
        m_velocity = AverageSample();
        m_state = State::kFling;
        m_releasePoint = point;
    }
    return false;
}

// ---- Drawing ----

bool UITouchScroll::Render(bool force) {
    (void)force;
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics || !m_visible || !m_renderScrollbar || m_fade.m_remaining < 0.0f) return false;
    const float progress = m_fade.GetProgress();
    // With progress at 0.8 the alpha is 0.5 - 0.3 = 0.2.
    const float alpha = progress > 0.5f ? kThumbAlpha - (progress - 0.5f) : kThumbAlpha;
    const math::ScreenMetrics& metrics = math::GetScreenMetrics();
    const math::Vec2 pixel{metrics.invWidth, metrics.invHeight};
    const math::Vec2 origin = ToRenderSpace(m_pos);
    const math::Vec2 size = m_size * m_renderScale;
    // Has to come before m_contentExtent is read for the span, as the call refreshes it.
    const math::Vec2 maximum = GetScrollMaximum();
    const math::Vec2 span = m_contentExtent - m_minimum;
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    uint32_t count = 0;
    if (m_minimum.x < maximum.x && span.x > 0.0f) {
        float start, end;
        // Ratios are taken against the whole content, not the largest position: content 4 long, a
        // view of 1 and position 3 put the thumb from 0.75 to 1, before the end gaps are cut off.
        ThumbSpan(origin.x, size.x, m_position.x / span.x, m_size.x / span.x, kThumbEndGap * pixel.x, start, end);
        const float bottom = origin.y + size.y;
        count += BuildTouchThumb({start, bottom - kThumbOuter * pixel.y}, {end, bottom - kThumbInner * pixel.y}, pixel,
                            alpha, vertices + count);
    }
    if (m_minimum.y < maximum.y && span.y > 0.0f) {
        float start, end;
        ThumbSpan(origin.y, size.y, m_position.y / span.y, m_size.y / span.y, kThumbEndGap * pixel.y, start, end);
        const float right = origin.x + size.x;
        // Lies along the right edge, from 8 to 2 pixels inside it, and is appended behind the
        // horizontal thumb so that one draw call covers both.
        count += BuildTouchThumb({right - kThumbOuter * pixel.x, start}, {right - kThumbInner * pixel.x, end}, pixel, alpha,
                            vertices + count);
    }
    if (count == 0) return false;
    graphics->SetTexture(0, nullptr);
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
    m_host->CountDrawnWidget();
    return true;
}

}  // namespace ui
