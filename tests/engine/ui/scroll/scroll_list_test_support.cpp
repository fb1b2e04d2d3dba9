/*
 * Builds a panel description around the caller's list keys, loads it through the UI manager and
 * drives the scroll list found inside. LoadList must succeed first, since the other steps work on
 * m_list without checking it. Record hands the list a slot of its own for each event; when the
 * list calls back, OnItem finds the test through that slot and appends to m_calls, which KeysOf
 * then filters.
 */
#include "tests/engine/ui/scroll/scroll_list_test_support.h"

#include "tests/engine/ui/widget/widget_test_support.h"

namespace scrolltest {

ui::UIScrollList* ScrollListTest::LoadList(const std::string& listKeys, const std::string& sampleSize,
                                           const std::string& panelChildren) {
    const std::string panel =
        "{ Type = \"panel\", Name = \"Panel\", Size = { 1, 1 }, Children = {"
        " { Name = \"List\", Type = \"scrolllist\", Pos = { 0.1, 0.1 }, Size = { 0.4, 0.4 }, " +
        listKeys + " }, { Name = \"Cell\", Pos = { 0.6, 0.6 }, Size = " + sampleSize + " }, " + panelChildren + " } }";
    m_panel = LoadPanel("ui/list.ui", panel);
    if (!m_panel) return nullptr;
    // Null when the panel has no such child or when the child is not a scroll list.
    m_list = dynamic_cast<ui::UIScrollList*>(m_panel->FindChild("List"));
    return m_list;
}

void ScrollListTest::AddItems(uintptr_t first, uintptr_t last) {
    // Both ends are included; nothing is added when `first` is greater than `last`.
    for (uintptr_t key = first; key <= last; ++key) m_list->AddItem(key, -1, nullptr);
}

// The user value is the slot's index in m_slots; the record keeps the test and the event.
void ScrollListTest::Record(int32_t event) {
    // The list keeps this slot's address, so slots live in a deque, whose emplace_back never moves
    // earlier elements.
    m_slots.emplace_back(this, event);
    m_list->SetItemCallback(event, &ScrollListTest::OnItem, reinterpret_cast<uintptr_t>(&m_slots.back()));
}

bool ScrollListTest::OnItem(ui::UIScrollList*, ui::UIWidget* widget, uintptr_t key, uintptr_t user) {
    auto* slot = reinterpret_cast<std::pair<ScrollListTest*, int32_t>*>(user);
    slot->first->m_calls.push_back({slot->second, key, widget});
    return true;
}

std::vector<uintptr_t> ScrollListTest::Keys() const {
    std::vector<uintptr_t> keys;
    for (size_t i = 0; i < m_list->GetItemCount(); ++i) keys.push_back(m_list->GetItem(static_cast<int32_t>(i))->key);
    return keys;
}

std::vector<uintptr_t> ScrollListTest::KeysOf(int32_t event) const {
    std::vector<uintptr_t> keys;
    for (const CallbackRecord& call : m_calls)
        if (call.event == event) keys.push_back(call.key);
    return keys;
}

std::string ScrollListTest::SaveText(ui::UIWidget& widget) { return widgettest::SavedPanelText(widget); }

}  // namespace scrolltest
