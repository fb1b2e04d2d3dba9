// The scroll list's items: adding, clearing, sorting, looking up, and raising the item
// callbacks and the selection.

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/ui/scroll/ui_scroll_list.h"

namespace ui {

// Keys are unique: a second item with the same key is refused and its freeFunction is not kept. An
// index that is negative or past the end appends.
void UIScrollList::AddItem(uintptr_t key, int32_t index, ItemFree freeFunction) {
    if (FindItem(key)) {
        LOG_WARNING << "ui::UIScrollList::AddItem: Trying to add an existing item! Ignored.";
        return;
    }
    // Read before the insertion, because the position is stored as a fraction of the overflow and
    // a longer list gives the same fraction another offset.
    math::Vec2 offset = GetScrollOffset();
    int32_t firstColumn = 0, firstRow = 0;
    GetFirstVisibleCell(firstColumn, firstRow);

    auto item = std::make_unique<Item>();
    item->owner = this;
    item->key = key;
    item->freeFunction = freeFunction;
    // The map holds plain pointers into items owned by m_items. They stay valid when the vector
    // grows or is sorted, since only the unique_ptrs move.
    m_itemsByKey.emplace(key, item.get());
    const bool inserted = index >= 0 && static_cast<size_t>(index) < m_items.size();
    if (inserted)
        m_items.insert(m_items.begin() + index, std::move(item));
    else
        m_items.push_back(std::move(item));
    m_widgetsDirty = m_relayoutNeeded = m_itemsAdded = true;
    if (HasOption(kCanSort)) m_sortPending = true;

    // Without a known cell size there are no rows or columns to compare, so the view is not
    // corrected.
    if (!(m_cellSize.x > 0.0f && m_cellSize.y > 0.0f)) return;
    // An item that lands before the view pushes the content by one cell and its gap: the
    // view follows, so that the items on screen stay where they are.
    const int32_t at = index >= 0 ? index : static_cast<int32_t>(m_items.size()) - 1;
    int32_t row = 0, column = 0;
    GetCellOf(at, row, column);
    if (column < firstColumn) offset.x += m_cellSize.x + m_spacing.x;
    if (row < firstRow) offset.y += m_cellSize.y + m_spacing.y;
    // Pushed even when the offset did not change: the request holds an absolute offset, and
    // ComputeRequestTarget divides it by the overflow in force when it is played. With cells 0.1
    // wide and a gap of 0.02, an item landing in an earlier column adds 0.12.
    auto request = std::make_unique<ScrollRequest>();
    request->offset = offset;
    request->immediate = true;
    PushRequest(std::move(request));
}

void UIScrollList::ClearItems() {
    // Cells point at items without owning them, so the pointers are cleared before DeleteItems
    // destroys the items.
    for (const auto& cell : m_cells) cell->item = nullptr;
    if (IsResizable())
        while (!m_cells.empty()) ReleaseCell(m_cells.front().get());
    DeleteItems();
    m_position = {0.0f, 0.0f};
    m_requests.clear();
    m_relayoutNeeded = true;
    m_pressActive = m_longPressed = false;
    // The selection is dropped silently, without kItemReleased, as its item no longer exists.
    m_pressedItem = m_selected = nullptr;
}

void UIScrollList::DeleteItems() {
    std::vector<std::unique_ptr<Item>> items;
    // The list is emptied before the free functions run, so one that calls back into the list
    // finds no half-deleted items. A key of 0 is never passed to a free function.
    items.swap(m_items);
    m_itemsByKey.clear();
    for (const auto& item : items)
        if (item->freeFunction && item->key != 0) item->freeFunction(item->key);
}

void UIScrollList::Sort() {
    m_sortPending = false;
    if (!m_sortFunction || m_items.size() < 2) return;
    // The function answers whether A may follow B; "A before B" is its negation.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [this](const auto& a, const auto& b) { return !m_sortFunction(a->key, b->key, m_sortUser); });
    m_widgetsDirty = true;
    if (IsResizable()) m_relayoutNeeded = true;
}

// An unknown key becomes a null item, which clears the selection and raises kItemReleased for the
// old one.
void UIScrollList::SelectItem(uintptr_t key) { SetSelection(FindItem(key), kItemSelected); }

void UIScrollList::SetItemCallback(int32_t event, ItemCallback callback, uintptr_t user) {
    // The event indexes both arrays directly, hence the range check. A null callback switches the
    // event off.
    if (event < 0 || event >= kItemEventCount) return;
    m_callbacks[event] = callback;
    m_callbackUsers[event] = user;
}

void UIScrollList::SetSortFunction(SortFunction function, uintptr_t user) {
    m_sortFunction = function;
    m_sortUser = user;
}

UIScrollList::Item* UIScrollList::GetItem(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return nullptr;
    return m_items[index].get();
}

UIScrollList::Item* UIScrollList::FindItem(uintptr_t key) const {
    const auto found = m_itemsByKey.find(key);
    return found != m_itemsByKey.end() ? found->second : nullptr;
}

// A linear search, as the map knows items but not their places, which change with every insertion
// and sort.
int32_t UIScrollList::FindItemIndex(uintptr_t key) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->key == key) return static_cast<int32_t>(i);
    return -1;
}

// Compares addresses only and never reads the item, so it can be asked about a pointer whose item
// may be gone.
bool UIScrollList::HasItem(const Item* item) const {
    return item && std::any_of(m_items.begin(), m_items.end(), [item](const auto& own) { return own.get() == item; });
}

// Only items that currently occupy a cell have a widget; for the others the answer is null.
UIWidget* UIScrollList::GetItemWidget(int32_t index) const {
    const Item* item = GetItem(index);
    if (!item) return nullptr;
    for (const auto& cell : m_cells)
        if (cell->item == item) return cell->widget;
    return nullptr;
}

UIWidget* UIScrollList::GetItemWidgetByKey(uintptr_t key) const {
    for (const auto& cell : m_cells)
        if (cell->item && cell->item->key == key) return cell->widget;
    return nullptr;
}

void UIScrollList::FireItemCallback(int32_t event, Item* item, UIWidget* widget) {
    // An item scrolled out of the cells has no widget and raises nothing. The kNotifySelected
    // listeners below are reached only when a kItemSelected callback is set as well.
    if (!item || !widget || !m_callbacks[event]) return;
    m_callbacks[event](this, widget, item->key, m_callbackUsers[event]);
    if (event == kItemSelected) m_notify[kNotifySelected].Fire(this, item->key);
}

void UIScrollList::SetSelection(Item* item, int32_t event) {
    // Selecting the same item again raises no release but does raise the event again.
    if (m_selected && m_selected != item)
        FireItemCallback(kItemReleased, m_selected, GetItemWidgetByKey(m_selected->key));
    // Stored before the event is raised, so the callback already finds the new selection, and kept
    // even when the item has no widget to raise it with.
    m_selected = item;
    if (!item) return;
    if (event == kItemSelected || !m_callbacks[event]) event = kItemSelected;
    FireItemCallback(event, item, GetItemWidgetByKey(item->key));
}

}  // namespace ui
