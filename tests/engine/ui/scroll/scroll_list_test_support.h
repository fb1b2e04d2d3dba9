#pragma once
// What the scroll-list suites share: a panel loaded through the real UI manager with a
// scroll list "List" at (0.1, 0.1) of size 0.4 x 0.4 and a sample widget "Cell" beside it,
// items added with a recording fill callback, and the list's saved text.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/ui/scroll/ui_scroll_list.h"
#include "tests/support/ui/manager_test_support.h"

namespace scrolltest {

// Every item callback the list raised: which slot, for which key, on which widget.
struct CallbackRecord {
    int32_t event;
    uintptr_t key;
    ui::UIWidget* widget;
};

class ScrollListTest : public managertest::ManagerTest {
protected:
    // The panel's list with these keys (after Name, Type, Pos and Size), a sample of that
    // size and further children of the panel.
    ui::UIScrollList* LoadList(const std::string& listKeys, const std::string& sampleSize = "{ 0.1, 0.1 }",
                               const std::string& panelChildren = "");
    // Keys first..last appended, in order.
    void AddItems(uintptr_t first, uintptr_t last);
    // Records callback `event` of the list.
    void Record(int32_t event);
    // The keys of the items in the list's order.
    std::vector<uintptr_t> Keys() const;
    // The events recorded for one slot, in order.
    std::vector<uintptr_t> KeysOf(int32_t event) const;
    void Tick(float dt = 0.0f) { Manager().Tick(dt); }
    // The list saved as the body of a Lua table.
    static std::string SaveText(ui::UIWidget& widget);

    ui::UIWidget* m_panel = nullptr;
    ui::UIScrollList* m_list = nullptr;
    std::vector<CallbackRecord> m_calls;

private:
    static bool OnItem(ui::UIScrollList* list, ui::UIWidget* widget, uintptr_t key, uintptr_t user);
    std::deque<std::pair<ScrollListTest*, int32_t>> m_slots;  // stable addresses
};

}  // namespace scrolltest
