// The scroll list's control widgets: linking them by name, the next and previous buttons'
// step actions, unlinking a destroyed control, and hiding or deactivating controls that
// cannot act.

#include <cstddef>

#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/scroll/ui_scroll_list.h"

namespace ui {

namespace {

// The cells one press of a button moves, by control slot (columns, rows).
struct Step {
    int32_t columns;
    int32_t rows;
};
// A next button adds one column or row and a previous button takes one away. A slot that is not a
// button gives {0, 0}, a step that moves nothing.
Step StepOf(int32_t slot) {
    switch (slot) {
        case UIScrollList::kHorzNextBtn:
            return {1, 0};
        case UIScrollList::kHorzPrevBtn:
            return {-1, 0};
        case UIScrollList::kVertNextBtn:
            return {0, 1};
        case UIScrollList::kVertPrevBtn:
            return {0, -1};
        default:
            return {0, 0};
    }
}

// Relies on the button slots being numbered in one unbroken run. OnStepButton walks the same
// range, so a slot added inside it would count as a button in both places.
bool IsButtonSlot(int32_t slot) { return slot >= UIScrollList::kHorzNextBtn && slot <= UIScrollList::kVertPrevBtn; }

}  // namespace

void UIScrollList::LinkControls() {
    UIWidget* root = GetRoot();
    auto link = [&](int32_t slot) {
        const std::string& name = m_controlNames[slot];
        // An unnamed slot is left alone and keeps its control. A name whose search gives null
        // still reaches SetControl, which then empties the slot.
        if (name.empty()) return;
        UIWidget* found = nullptr;
        if (slot == kHorzScrollBar)
            found = root->FindOfKind(name, kKindSlider);
        else if (slot == kVertScrollBar)
            found = root->FindOfKind(name, kKindVerSlider);
        else
            found = root->FindChild(name);
        SetControl(slot, found);
    };
    link(kSample);
    // The slots of an axis that cannot scroll are not looked up, so they keep whatever control
    // they had.
    if (HasOption(kCanScrollHorz))
        for (int32_t slot : {kHorzScrollBar, kHorzPrevBtn, kHorzNextBtn}) link(slot);
    if (HasOption(kCanScrollVert))
        for (int32_t slot : {kVertScrollBar, kVertPrevBtn, kVertNextBtn}) link(slot);
    link(kTouchScroll);
    EnsureContainer();
    m_linkPending = false;
}

void UIScrollList::SetControl(int32_t slot, UIWidget* widget) {
    if (slot < 0 || slot >= kControlCount) return;
    // The measuring copy is cloned before the sample is hidden. Passing null skips this block, so
    // the last measuring copy and cell size stay in use after the sample is gone.
    if (slot == kSample && widget) {
        m_relayoutNeeded = true;
        m_measuring.reset(widget->CloneTree());
        m_cellSize = widget->GetSize();
        widget->SetVisible(false);
    }
    const int32_t requiredKind = slot == kHorzScrollBar   ? kKindSlider
                                 : slot == kVertScrollBar ? kKindVerSlider
                                 : slot == kTouchScroll   ? kKindTouchScroll
                                                          : -1;
    // A widget of the wrong kind is refused before the slot is touched, so the previous control
    // stays linked. Null passes both checks, which is how a slot is emptied.
    if (widget && requiredKind >= 0 && widget->GetKind() != requiredKind) return;
    if ((slot == kHorzScrollBar || slot == kVertScrollBar) && widget && !dynamic_cast<UISliderBase*>(widget)) return;
    if (IsButtonSlot(slot)) {
        // The old button's handler is cleared before the new one is set. In the opposite order,
        // linking the same widget again would leave it without a handler.
        if (m_controls[slot]) m_controls[slot]->SetEventHandler(kEventLmbRelease, {});
        if (widget) widget->SetEventHandler(kEventLmbRelease, {&UIScrollList::OnStepButton, this});
    }
    if (slot == kTouchScroll) LinkTouchScroll(dynamic_cast<UITouchScroll*>(widget));
    m_controls[slot] = widget;
    if (widget) Subscribe();
}

void UIScrollList::LinkTouchScroll(UITouchScroll* touch) {
    // A widget being destroyed has already dropped the link itself; a live one is told.
    if (UITouchScroll* linked = GetTouchScroll(); linked && linked != touch) linked->SetLinkedList(nullptr);
    if (touch) touch->SetLinkedList(this);
}

void UIScrollList::Subscribe() {
    // SetControl calls this for each widget it links, and the flag keeps the list to a single
    // subscription.
    if (m_subscribed) return;
    m_host->GetNotifyList(WidgetHost::kNotifyDestroyed).Subscribe(this, &UIScrollList::OnWidgetDestroyed);
    m_subscribed = true;
}

void UIScrollList::OnWidgetDestroyed(UIWidget* widget, void* self, uint32_t) {
    auto* list = static_cast<UIScrollList*>(self);
    if (widget == list) return;
    for (int32_t slot = 0; slot < kControlCount; ++slot) {
        // Emptying the slot through SetControl, not by a plain assignment, also runs its clean-up
        // for buttons and the touch scroll.
        if (list->m_controls[slot] != widget) continue;
        list->SetControl(slot, nullptr);
        return;
    }
}

bool UIScrollList::OnStepButton(void* self, int32_t, UIWidget* button) {
    auto* list = static_cast<UIScrollList*>(self);
    // The handler receives only the pressed widget, so the slot, and with it the direction, is
    // found by comparing pointers. A button that is no longer linked returns false.
    for (int32_t slot = kHorzNextBtn; slot <= kVertPrevBtn; ++slot) {
        if (list->m_controls[slot] != button) continue;
        const Step step = StepOf(slot);
        list->StepBy(step.columns, step.rows, false);
        return true;
    }
    return false;
}

UISliderBase* UIScrollList::Slider(int32_t slot) const { return dynamic_cast<UISliderBase*>(m_controls[slot]); }

void UIScrollList::UpdateControlState(int32_t slot, bool active) {
    UIWidget* control = m_controls[slot];
    if (!control) return;
    // Hiding wins when both options are set; the deactivating branch is then not reached.
    if (HasOption(kHideControls)) {
        if (control->IsVisible() != active) control->SetVisible(active);
    } else if (HasOption(kDisableControls)) {
        if (control->IsActiveInTree() != active) control->SetActive(active);
    }
}

void UIScrollList::UpdateControlStates() {
    if (!HasOption(kHideControls | kDisableControls)) return;
    // Overflow is the length by which the content exceeds the view, so an axis whose content fits
    // has all its controls switched off.
    const bool vertical = m_overflow.y > 0.00001f;
    const bool horizontal = m_overflow.x > 0.00001f;
    UpdateControlState(kVertScrollBar, vertical);
    // The position runs from 0 at the start to 1 at the end. At 0 the previous button goes off and
    // the next one stays on; at 1 it is the other way round.
    UpdateControlState(kVertPrevBtn, vertical && m_position.y > 0.00001f);
    UpdateControlState(kVertNextBtn, vertical && m_position.y < 0.99999f);
    UpdateControlState(kHorzScrollBar, horizontal);
    UpdateControlState(kHorzPrevBtn, horizontal && m_position.x > 0.00001f);
    UpdateControlState(kHorzNextBtn, horizontal && m_position.x < 0.99999f);
}

}  // namespace ui
