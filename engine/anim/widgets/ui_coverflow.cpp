#include "engine/anim/widgets/ui_coverflow.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/vfx/cover/vfx_scroll_data.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

namespace {

// The click tolerance in pixel widths.
constexpr float kClickPixels = 4.0f;
// A target this close to a whole entry is that entry: a position set from an index comes
// back through the division with a rounding error, which a strip without partial movement
// would otherwise round up to the next entry.
constexpr float kWholeEntry = 0.001f;

}  // namespace

UICoverflow::UICoverflow(UIWidget* parent, const std::string& name)
    : UITouchScroll(parent, name),
      m_strip(std::make_unique<vfx::VFXScrollData>()),
      m_clickTolerance(kClickPixels * math::GetScreenMetrics().invWidth) {
    m_kind = kKindCoverFlow;
    // The scroll position x runs over 0 to 1, so its normalised value is the position itself.
    SetContentExtent({1.0f, 0.0f});
    HideThumbs();
    m_strip->SetSmooth(m_partialMovement);
}

UICoverflow::~UICoverflow() = default;

// ---- The strip's target ----

void UICoverflow::ScrollToEntry(int32_t index, bool immediate) {
    const int32_t count = m_strip->GetEntryCount();
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    // A strip of one entry stands at position 0: there is no span to divide.
    const float normalised = count < 2 ? 0.0f : 1.0f - static_cast<float>(index) / static_cast<float>(count - 1);
    const math::Vec2 span = GetScrollMaximum() - GetMinimum();
    SetState(State::kIdle);
    SetPosition({GetMinimum().x + normalised * span.x, GetPosition().y});
    m_strip->SetTarget(static_cast<float>(index), immediate);
}

void UICoverflow::SyncScrollTarget() {
    const int32_t count = m_strip->GetEntryCount();
    if (count == 0) return;
    const float last = static_cast<float>(count - 1);
    float target = std::clamp((1.0f - GetNormalisedPosition().x) * last, 0.0f, last);
    const float whole = std::round(target);
    if (std::fabs(target - whole) < kWholeEntry) target = whole;
    m_strip->SetTarget(target, false);
}

// ---- Panel-file keys ----

const KindFieldTable<UICoverflow>& UICoverflow::KindFields() {
    using S = FieldSave;
    using T = UICoverflow;
    // In the order SaveCustom writes them, after the touch-scroll keys.
    static const KindFieldTable<T> kFields = {
        {"HasPartialMovement", &T::m_partialMovement, true, S::kAlways},
        {"ReflectionOffset", &T::m_reflectionOffset, math::Vec2{0.0f, 0.0f}, S::kAlways},
        {"Sample", &T::m_sample, "", S::kAlways},
        {"StepSize", &T::m_stepSize, 0.0f, S::kAlways},
    };
    return kFields;
}

bool UICoverflow::Load(const script::LuaRef& table) {
    UITouchScroll::Load(table);
    LoadKindFields(*this, table, KindFields());
    m_needsSample = !m_sample.empty();
    ConfigureStrip();
    return true;
}

bool UICoverflow::SaveCustom(script::WriteLua& writer) {
    UITouchScroll::SaveCustom(writer);
    SaveKindFields(*this, writer, KindFields());
    return true;
}

UIWidget* UICoverflow::Clone() {
    auto* clone = new UICoverflow(m_parent, NextCloneName());
    CopyTouchScrollInto(*clone);
    CopyKindFields(*clone, *this, KindFields());
    clone->m_needsSample = m_needsSample;
    clone->m_selectionChanged = m_selectionChanged;
    clone->m_entryClicked = m_entryClicked;
    clone->ConfigureStrip();
    return clone;
}

void UICoverflow::ConfigureStrip() {
    m_strip->SetSmooth(m_partialMovement);
    if (m_stepSize > 0.0f) m_strip->SetSpacing(m_stepSize);
    m_strip->SetArea(m_pos, m_pos + m_size);
}

void UICoverflow::ApplySample() {
    m_needsSample = false;
    UIWidget* root = m_parent ? m_parent->GetRoot() : GetRoot();
    UIWidget* sample = root ? root->FindChild(m_sample) : nullptr;
    if (!sample || sample == this) return;
    m_strip->SetEntrySize(sample->GetSize());
    sample->SetVisible(false);
}

// ---- Frame ----

bool UICoverflow::Tick(float dt) {
    // The touch-scroll movement is left out: only clicks move the strip.
    m_sprites[kExtraSprite].Tick(dt);
    UIWidget::Tick(dt);
    if (m_needsSample) ApplySample();
    // The strip stands in the widget's rectangle wherever the widget moves.
    m_strip->SetArea(m_pos, m_pos + m_size);
    SyncScrollTarget();
    const int32_t before = m_strip->GetSelectedIndex();
    m_strip->Update(dt);
    const int32_t after = m_strip->GetSelectedIndex();
    if (after != before) m_selectionChanged.Call(this, after);
    return true;
}

bool UICoverflow::Render(bool force) {
    const bool thumbs = UITouchScroll::Render(force);
    if (!m_visible || m_strip->GetEntryCount() == 0) return thumbs;
    m_strip->Render(GetRenderOffset(), GetRenderScale());
    if (!thumbs) m_host->CountDrawnWidget();
    return true;
}

// ---- Pointer ----

math::Vec2 UICoverflow::ToWidgetUnits(const math::Vec2& point) const {
    const math::Vec2 d = point - m_pos;
    return {m_size.x > 0.0f ? d.x / m_size.x : 0.0f, m_size.y > 0.0f ? d.y / m_size.y : 0.0f};
}

bool UICoverflow::OnMouseDown(const math::Vec2& point, int32_t button) {
    UITouchScroll::OnMouseDown(point, button);
    if (button == 0 && m_visible && m_active && HitTest(point)) {
        m_pressPoint = ToWidgetUnits(point);
        m_pressHeld = true;
    }
    return false;
}

bool UICoverflow::OnMouseUp(const math::Vec2& point, int32_t button) {
    UITouchScroll::OnMouseUp(point, button);
    if (button != 0) return false;
    // Only the release of a press on the widget can be a click.
    const bool pressed = m_pressHeld;
    m_pressHeld = false;
    if (!pressed || !HitTest(point)) return false;
    const math::Vec2 moved = ToWidgetUnits(point) - m_pressPoint;
    if (moved.x * moved.x + moved.y * moved.y > m_clickTolerance * m_clickTolerance) return false;
    return ClickAt(point);
}

bool UICoverflow::ClickAt(const math::Vec2& point) {
    const int32_t hit = m_strip->HitTest(point);
    if (hit < 0) return false;
    if (hit != m_strip->GetSelectedIndex())
        ScrollToEntry(hit, false);
    else
        m_entryClicked.Call(this, hit);
    return true;
}

}  // namespace ui
