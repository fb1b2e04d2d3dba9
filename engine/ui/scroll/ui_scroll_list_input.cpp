// The scroll list's pointer input: presses, clicks and moves on items with the selection
// and the item callbacks they raise, the wheel, and hover questions answered for the cells.

#include "engine/ui/input/modifier_keys.h"
#include "engine/ui/scroll/ui_scroll_list.h"

namespace ui {

namespace {

// A release farther than this from its press (0.005 screen units, squared) is a drag of the
// touch-scroll widget, not a click.
constexpr float kClickSlopSquared = 0.000025f;

}  // namespace

UIScrollList::Cell* UIScrollList::CellAt(const math::Vec2& point) const {
    for (const auto& cell : m_cells)
        if (cell->visible && cell->widget->IsActiveInTree() && cell->widget->HitTest(point)) return cell.get();
    return nullptr;
}

// The base class passes the press on first; with kChildrenBlock a press it handled ends here,
// before any press state is recorded. Without that option an item can be pressed even though a
// child took the event. A press between cells also records nothing.
bool UIScrollList::OnMouseDown(const math::Vec2& point, int32_t button) {
    const bool handled = UIWidget::OnMouseDown(point, button);
    if (handled && HasOption(kChildrenBlock)) return true;
    if (!HitTest(point)) return handled;
    Cell* cell = CellAt(point);
    if (!cell) return handled;
    m_pressActive = true;
    // Item and cell are kept apart on purpose: OnMouseMove moves m_pressedItem on to whatever item
    // the pointer reaches, while m_pressedCell stays put, so that OnMouseUp can tell whether the
    // release came over the cell first pressed.
    m_pressedItem = cell->item;
    m_pressedCell = cell;
    m_pressPoint = point;
    m_longPressed = false;
    if (HasOption(kSelectOnMouseDown)) {
        int32_t event = button == 1 ? kItemChosenRight : kItemChosenLeft;
        // Without a callback for the button's own event the press is raised as kItemSelected.
        // Nothing here touches m_selected; only SetSelection does.
        if (!m_callbacks[event]) event = kItemSelected;
        FireItemCallback(event, cell->item, cell->widget);
    }
    return handled;
}

bool UIScrollList::OnMouseUp(const math::Vec2& point, int32_t button) {
    const bool hit = HitTest(point);
    const bool handled = hit ? UIWidget::OnMouseUp(point, button) : false;
    m_pressActive = false;
    // A long press or a release consumed by a child must not select, yet the press state still has
    // to be cleared for the next press.
    if (m_longPressed || (handled && HasOption(kChildrenBlock))) {
        m_pressedCell = nullptr;
        m_longPressed = false;
        return handled;
    }
    // With kSelectOnMouseDown the release belongs to the cell that was pressed, wherever the
    // pointer is now, even outside the list.
    if (HasOption(kSelectOnMouseDown) && m_pressedCell) {
        Item* item = m_pressedCell->item;
        if (HasItem(item))
            FireItemCallback(kItemReleased, item, GetItemWidgetByKey(item->key));
        else
            m_widgetsDirty = true;
    } else if (hit) {
        Cell* cell = CellAt(point);
        const math::Vec2 moved = point - m_pressPoint;
        // Only a list with a touch-scroll widget cares about distance: a move of (0.003, 0.003)
        // gives 0.000018 and is a click, (0.004, 0.004) gives 0.000032 and is a drag.
        const bool still = !m_controls[kTouchScroll] || moved.x * moved.x + moved.y * moved.y <= kClickSlopSquared;
        if (cell && cell == m_pressedCell && cell->item && !HasOption(kSelectOnMouseDown) && still)
            SetSelection(cell->item, button == 1 ? kItemChosenRight : kItemChosenLeft);
    }
    m_pressedCell = nullptr;
    m_longPressed = false;
    return handled;
}

bool UIScrollList::OnMouseMove(const math::Vec2& previous, const math::Vec2& point) {
    const bool handled = UIWidget::OnMouseMove(previous, point);
    if (handled && HasOption(kChildrenBlock)) return true;
    Cell* cell = CellAt(point);
    // Reaching another item ends the press, so kItemDraggedOut can no longer fire for it. A gap
    // between cells yields no cell and leaves the press alive.
    if (cell && cell->item != m_pressedItem) {
        m_pressActive = false;
        if (HasOption(kSelectOnMouseDown) && m_pressedItem)
            FireItemCallback(kItemReleased, m_pressedItem, GetItemWidgetByKey(m_pressedItem->key));
        m_pressedItem = cell->item;
    }
    if (m_pressActive && !HitTest(point)) {
        // The pointer left the list while an item was pressed.
        if (m_pressedItem) FireItemCallback(kItemDraggedOut, m_pressedItem, GetItemWidgetByKey(m_pressedItem->key));
        // The item is being dragged away: the content stays where it is.
        if (m_callbacks[kItemDraggedOut] && GetTouchScroll()) GetTouchScroll()->Stop();
        // Cleared so that the drag out is raised once, not on each further move outside.
        m_pressActive = false;
    }
    return handled;
}

// Long presses never select.
bool UIScrollList::OnMouseLongPress(const math::Vec2& point, int32_t button) {
    return UIWidget::OnMouseLongPress(point, button);
}

bool UIScrollList::OnMouseWheel(int32_t sign, const math::Vec2& point) {
    const bool handled = UIWidget::OnMouseWheel(sign, point);
    if (sign == 0 || !IsActiveInTree() || !HasOption(kUseMouseWheel)) return handled;
    // The wheel turned towards the user (negative) moves forward.
    const int32_t cells = sign > 0 ? -m_wheelSpeed : m_wheelSpeed;
    // A list that scrolls both ways takes the wheel as vertical unless Ctrl is held; one that
    // scrolls only horizontally needs no key.
    const bool horizontal = HasOption(kCanScrollHorz) && (!HasOption(kCanScrollVert) || input::IsCtrlDown());
    if (horizontal) {
        m_requests.clear();
        StepBy(cells, 0, false);
    } else if (HasOption(kCanScrollVert)) {
        // Pending requests are dropped first, so the step counts from where the view is now rather
        // than after older movements.
        m_requests.clear();
        StepBy(0, cells, false);
    }
    return handled;
}

bool UIScrollList::IsMouseOver(const math::Vec2& point) {
    if (UIWidget::IsMouseOver(point)) return true;
    if (!m_visible || !HitTest(point)) return false;
    for (const auto& cell : m_cells)
        if (cell->visible && cell->widget->IsMouseOver(point)) return true;
    return false;
}

// Cells are asked before the list itself, so the innermost widget wins and the list answers only
// when no cell does.
UIWidget* UIScrollList::GetHoveredWidget() {
    if (!m_visible) return nullptr;
    for (const auto& cell : m_cells) {
        if (!cell->visible || !cell->widget->IsActiveInTree()) continue;
        if (UIWidget* hovered = cell->widget->GetHoveredWidget()) return hovered;
    }
    return UIWidget::GetHoveredWidget();
}

// Of the item callbacks only these three make the list interactive, and m_clickThrough switches
// them off; what the base class answers is not affected by it.
bool UIScrollList::IsInteractive() const {
    if (UIWidget::IsInteractive()) return true;
    return !m_clickThrough &&
           (m_callbacks[kItemSelected] || m_callbacks[kItemInteractive] || m_callbacks[kItemDraggedOut]);
}

}  // namespace ui
