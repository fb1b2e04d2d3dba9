// Widget state, positions, the layout pass and hit tests.

#include <algorithm>
#include <cmath>

#include "engine/ui/widget/widget.h"

namespace ui {

namespace {
// Size changes up to this much on both axes keep the render cache.
constexpr float kSizeEpsilon = 0.00001f;

// Scales the size by the larger of its sides' factors (1/side for a side up to 1, 1 for a
// longer one) and centres it on the unit screen; false, untouched, when no side is positive.
bool ExpandToScreen(math::Vec2& pos, math::Vec2& size) {
    auto factorOf = [](float extent) { return extent > 1.0f ? 1.0f : extent > 0.0f ? 1.0f / extent : -1.0f; };
    // The larger factor makes the widget cover the screen, overflowing on the other axis: 0.5 x
    // 0.25 gives factors 2 and 4, so the size becomes 2 x 1 and the position (-0.5, 0).
    float factor = std::max(factorOf(size.x), factorOf(size.y));
    if (factor <= 0.0f) return false;
    size = size * factor;
    pos = {(1.0f - size.x) / 2, (1.0f - size.y) / 2};
    return true;
}

// One axis of a snap: position p and size s against the reference span ref0..ref1 (the
// screen span screen0..screen1 for kSnapFull, which also makes it the children's
// reference). False, untouched, for a mode that does not snap.
bool SnapAxis(int32_t mode, float& p, float& s, float& ref0, float& ref1, float screen0, float screen1, float off) {
    const float r0 = ref0;
    const float r1 = ref1;
    switch (mode) {
        case UIWidget::kSnapLeft:
            p = r0;
            break;
        case UIWidget::kSnapCenter:
            // Only this mode uses the offset: size 0.4 in 0..1 with offset 0.1 lands at 0.3 + 0.1
            // = 0.4.
            p = (r0 + r1 - s) / 2 + off;
            break;
        case UIWidget::kSnapRight:
            p = r1 - s;
            break;
        case UIWidget::kSnapFill:
            p = r0;
            s = r1 - r0;
            break;
        case UIWidget::kSnapFull:
            p = screen0;
            s = screen1 - screen0;
            ref0 = screen0;
            ref1 = screen1;
            break;
        default:
            return false;
    }
    return true;
}
}  // namespace

// ---- Visual and mouse state ----

int32_t UIWidget::GetStateIndex(int32_t mouseState) const {
    // Inactive wins over the forced highlight, and both win over the mouse state passed in.
    // Neither counts during Load.
    if (!m_loading) {
        if (!m_active) return kInactiveState;
        if (m_forcedHighlight) return 1;
    }
    return mouseState == 1 ? 1 : mouseState == 2 ? 2 : 0;
}

int32_t UIWidget::ShownSpriteIndex() const {
    int32_t index = GetStateIndex(m_mouseState);
    // Falls back to the off sprite even if that one has no image either, so the index is valid but
    // the sprite may be empty.
    return HasStateImage(index) ? index : 0;
}

// Changes the state and its fade without firing events; SetMouseState adds those. A fade runs only
// towards off or over, and only when the state being left has an image to fade from.
void UIWidget::ChangeMouseState(int32_t state) {
    if (state == m_mouseState) return;
    m_prevMouseState = m_mouseState;
    m_mouseState = state;
    bool fades = (state == 0 || state == 1) && m_stateFadeTime > 0.0f && HasStateImage(GetStateIndex(m_prevMouseState));
    if (!fades) {
        m_stateFade = math::Counter();
    } else if (!(m_stateFade.m_remaining > 0.0f)) {
        m_stateFade.Start(m_stateFadeTime);
    } else {
        // A reversed fade takes as long as the part already done.
        float elapsed = m_stateFade.m_duration - m_stateFade.m_remaining;
        // With a 0.4 fade that has 0.3 left, the way back takes 0.1.
        m_stateFade.Start(elapsed);
    }
}

// Entering state 2 fires nothing, while going back from 2 to 1 fires the mouse-over event again.
void UIWidget::SetMouseState(int32_t state) {
    if (state == m_mouseState) return;
    ChangeMouseState(state);
    if (state == 1)
        FireEvent(kEventMouseOver);
    else if (state == 0)
        FireEvent(kEventMouseOff);
}

void UIWidget::SetForcedHighlight(bool on) {
    if (m_forcedHighlight == on) return;
    m_forcedHighlight = on;
    RefreshMouseState(false);
}

// A hidden or inactive widget ends the walk, so its children keep the states they had. The result
// speaks for this widget alone: what the children return is dropped.
bool UIWidget::RefreshMouseState(bool blocked) {
    if (!m_visible || !m_active) return false;
    bool hit = HitTest(m_host->GetPointerPosition());
    // A blocked widget goes to off even under the pointer, unless its highlight is forced. A hit
    // sets 1, so a pressed widget (2) drops back to over here.
    SetMouseState(!hit || (blocked && !m_forcedHighlight) ? 0 : 1);
    for (const auto& entry : m_children)
        if (entry.value) entry.value->RefreshMouseState(blocked);
    return m_blockAll && hit;
}

void UIWidget::SetActive(bool active) {
    // Must come before m_active is cleared: GetStateIndex then still finds the over sprite, which
    // decides whether the change fades.
    if (!active && m_mouseState == 1) SetMouseState(0);
    m_active = active;
}

void UIWidget::SetVisible(bool visible) {
    bool changed = visible != m_visible;
    if (!visible && m_visible) ReleaseRenderCache(true);
    bool wasHidden = !m_visible;
    m_visible = visible;
    // Runs after m_visible is set, since RefreshMouseState returns at once for a hidden widget.
    if (visible && wasHidden) RefreshMouseState(false);
    if (!changed) return;
    OnVisibilityChanged(this);
    if (m_parent) m_parent->OnChildVisibilityChanged(this);
}

// The argument stays the widget whose flag changed all the way down the subtree. Descendants of a
// hidden widget thus give up the capture although their own flag is still on.
void UIWidget::OnVisibilityChanged(UIWidget* widget) {
    if (widget && !widget->m_visible) m_host->ReleaseCapture(this);
    for (const auto& entry : m_children)
        if (entry.value) entry.value->OnVisibilityChanged(widget);
}

bool UIWidget::IsVisibleInTree() const {
    for (const UIWidget* widget = this; widget; widget = widget->m_parent)
        if (!widget->m_visible) return false;
    return true;
}

bool UIWidget::IsActiveInTree() const {
    for (const UIWidget* widget = this; widget; widget = widget->m_parent)
        if (!widget->m_visible || !widget->m_active) return false;
    return true;
}

// ---- Positions ----

void UIWidget::SyncSpriteRects() {
    for (UISprite& sprite : m_sprites) {
        sprite.SetPosition(m_pos);
        sprite.SetDrawSize(m_size);
    }
}

bool UIWidget::IsDrawingIntoCacheInTree() const {
    for (const UIWidget* widget = this; widget; widget = widget->m_parent)
        if (widget->m_drawingIntoCache) return true;
    return false;
}

// The argument is relative to the parent, while m_pos is in screen units. Children keep their
// offset: when a parent moves from 0.2 to 0.5, a child at 0.3 is passed 0.3 - 0.2 = 0.1 and ends
// at 0.6.
void UIWidget::SetPos(const math::Vec2& position) {
    math::Vec2 oldPos = m_pos;
    m_pos = m_parent ? position + m_parent->m_pos : position;
    SyncSpriteRects();
    // Moves made while drawing into a cache must not change mouse states or fire their events.
    if (!IsDrawingIntoCacheInTree()) {
        bool hit = HitTest(m_host->GetPointerPosition());
        // The maximum keeps a pressed widget at 2 when it moves but stays under the pointer.
        SetMouseState(hit ? std::max(m_mouseState, 1) : 0);
    }
    m_text.SetRect(m_pos, m_size);
    for (const auto& entry : m_children) {
        UIWidget* child = entry.value;
        // Floating children stay where they are on the screen, except while this widget draws into
        // its cache.
        if (!child || (child->m_floating && !m_drawingIntoCache)) continue;
        child->SetPos(child->m_pos - oldPos);
    }
}

void UIWidget::SetScreenPos(const math::Vec2& position) { SetPos(m_parent ? position - m_parent->m_pos : position); }

math::Vec2 UIWidget::GetOffsetFromParent() const { return m_parent ? m_pos - m_parent->m_pos : m_pos; }

// Sums the stored offsets, not the current ones, so movement since the layout was stored does not
// show in the result.
math::Vec2 UIWidget::GetLayoutPos(bool includeParents) const {
    math::Vec2 pos = m_layoutPos;
    if (includeParents)
        for (const UIWidget* widget = m_parent; widget; widget = widget->m_parent) pos = pos + widget->m_layoutPos;
    return pos;
}

void UIWidget::SetSize(const math::Vec2& size) {
    // Compared with the signed size, so a flip from 0.3 to -0.3 counts as a change of 0.6 and
    // drops the cache.
    if (m_renderCache && (std::fabs(size.x - m_size.x) > kSizeEpsilon || std::fabs(size.y - m_size.y) > kSizeEpsilon))
        ReleaseRenderCache(false);
    // The sign carries the flip and m_size keeps only the magnitude. A positive size clears the
    // flip, so a caller that wants to keep it must pass the sign, as Load does.
    m_flipH = size.x < 0.0f;
    m_flipV = size.y < 0.0f;
    m_size = {std::fabs(size.x), std::fabs(size.y)};
    SyncSpriteFlips();
    SyncSpriteRects();
    m_text.SetRect(m_pos, m_size);
}

void UIWidget::StoreLayout() {
    // Kept relative to the parent because RestoreLayout hands it to SetPos, which adds the
    // parent's position.
    m_layoutPos = GetOffsetFromParent();
    m_layoutSize = m_size;
    m_layoutFontScale = m_text.GetFontScale();
}

// Restores this widget before its children, so each child's stored offset is added to a parent
// position that is already back in place.
void UIWidget::RestoreLayout() {
    SetPos(m_layoutPos);
    SetSize(m_layoutSize);
    m_text.SetFontScale(m_layoutFontScale);
    for (const auto& entry : m_children)
        if (entry.value) entry.value->RestoreLayout();
}

void UIWidget::GrowBounds(math::Vec2& min, math::Vec2& max) const {
    // The rectangle only grows, so the caller must start it with real bounds. Hidden widgets count
    // too.
    min = {std::min(min.x, m_pos.x), std::min(min.y, m_pos.y)};
    max = {std::max(max.x, m_pos.x + m_size.x), std::max(max.y, m_pos.y + m_size.y)};
    for (const auto& entry : m_children)
        if (entry.value) entry.value->GrowBounds(min, max);
}

// ---- Layout ----

void UIWidget::Layout(const math::Vec2& rectMin, const math::Vec2& rectMax, bool recursive, const math::Vec2& offset) {
    math::Vec2 screenMin, screenMax;
    m_host->GetScreenRect(screenMin, screenMax);
    bool expand = m_snapH == kSnapExpand || m_snapV == kSnapExpand;
    // One full axis, or floating, makes the screen the reference for both axes: with full across
    // and bottom down, the widget sits on the screen's bottom edge, not the parent's.
    bool screenMode = expand || m_floating || m_snapH == kSnapFull || m_snapV == kSnapFull;
    math::Vec2 refMin = screenMode ? screenMin : rectMin;
    math::Vec2 refMax = screenMode ? screenMax : rectMax;

    math::Vec2 pos = m_pos;
    math::Vec2 size = m_size;
    bool changed = false;
    if (expand) {
        changed = ExpandToScreen(pos, size);
    } else {
        // Both axes must run, hence |= and not ||, which would skip the vertical snap once the
        // horizontal one applied.
        changed |= SnapAxis(m_snapH, pos.x, size.x, refMin.x, refMax.x, screenMin.x, screenMax.x, offset.x);
        changed |= SnapAxis(m_snapV, pos.y, size.y, refMin.y, refMax.y, screenMin.y, screenMax.y, offset.y);
    }
    // Set whenever a snap mode applied, even if nothing moved, so a snapping widget fires the
    // event on each pass.
    if (changed) {
        SetScreenPos(pos);
        if (size.x != m_size.x || size.y != m_size.y) SetSize(size);
        FireEvent(kEventLayoutMoved);
    }
    if (!recursive || m_children.IsEmpty()) return;
    LayoutChildren(refMin, refMax, offset);
}

void UIWidget::LayoutChildren(const math::Vec2& refMin, const math::Vec2& refMax, const math::Vec2& offset) {
    // Children are laid out in the part of this widget that lies inside its reference: a widget
    // spanning 0.8..1.2 in 0..1 offers them 0.8..1. One moved by movers offers its whole rectangle
    // and marks its children the same way.
    math::Vec2 childMin = m_pos;
    math::Vec2 childMax = m_pos + m_size;
    if (!m_movedByMovers) {
        childMin = {std::max(childMin.x, refMin.x), std::max(childMin.y, refMin.y)};
        childMax = {std::min(childMax.x, refMax.x), std::min(childMax.y, refMax.y)};
    }
    for (const auto& entry : m_children) {
        if (!entry.value) continue;
        if (m_movedByMovers) entry.value->m_movedByMovers = true;
        entry.value->Layout(childMin, childMax, true, offset);
    }
}

void UIWidget::LayoutToScreen() {
    math::Vec2 min, max;
    m_host->GetScreenRect(min, max);
    KeepInside(min, max);
}

// Shifts without resizing: at 0.9 with size 0.3 in 0..1, the widget moves to 0.7. The event fires
// only when the position changes.
bool UIWidget::KeepInside(const math::Vec2& min, const math::Vec2& max) {
    math::Vec2 pos = m_pos;
    if (pos.x < min.x)
        pos.x = min.x;
    else if (pos.x + m_size.x > max.x)
        pos.x = max.x - m_size.x;
    if (pos.y < min.y)
        pos.y = min.y;
    else if (pos.y + m_size.y > max.y)
        pos.y = max.y - m_size.y;
    if (pos.x == m_pos.x && pos.y == m_pos.y) return false;
    SetScreenPos(pos);
    FireEvent(kEventLayoutMoved);
    return true;
}

// ---- Hit tests ----

bool UIWidget::HitTest(const math::Vec2& point) const {
    math::Vec2 min = m_pos, max = m_pos + m_size;
    if (m_cachedDrawing) {
        // The cache bounds are fractions of the size: at 0.2 with size 0.4, bounds 0.25..0.75 give
        // 0.3..0.5.
        min = {m_pos.x + m_size.x * m_cacheMin.x, m_pos.y + m_size.y * m_cacheMin.y};
        max = {m_pos.x + m_size.x * m_cacheMax.x, m_pos.y + m_size.y * m_cacheMax.y};
    }
    // Points on the edge count as hits.
    if (point.x < min.x || point.y < min.y || point.x > max.x || point.y > max.y) return false;
    if (!m_useMask) return true;
    const UISprite* sprite = nullptr;
    int32_t index = GetStateIndex(m_mouseState);
    // The mask comes from the shown state's image, then from the off image; with neither, the
    // whole rectangle is hit.
    if (HasStateImage(index) && m_sprites[index].GetHitMask()) {
        sprite = &m_sprites[index];
    } else if (index == 0) {
        return true;
    } else if (HasStateImage(0) && m_sprites[0].GetHitMask()) {
        sprite = &m_sprites[0];
    } else {
        return true;
    }
    return sprite->HitTest(point, false, 0.0f);
}

bool UIWidget::IsMouseOver(const math::Vec2& point) {
    if (!m_visible) return false;
    // Children are asked even when the point misses this widget or it is not interactive, since
    // they may reach outside it.
    return (HitTest(point) && IsInteractive()) || IsMouseOverChild(point);
}

bool UIWidget::IsMouseOverChild(const math::Vec2& point) {
    for (const auto& entry : m_children)
        if (entry.value && entry.value->IsMouseOver(point)) return true;
    return false;
}

// Reads the stored mouse states rather than the pointer, so it is as current as the last refresh.
// Later children win over earlier ones, and a child wins over its parent.
UIWidget* UIWidget::GetHoveredWidget() {
    if (!m_visible) return nullptr;
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if (it->value)
            if (UIWidget* hovered = it->value->GetHoveredWidget()) return hovered;
    return m_mouseState > 0 && IsInteractive() ? this : nullptr;
}

}  // namespace ui
