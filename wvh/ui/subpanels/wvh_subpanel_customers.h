#pragma once
// wvh::WVHSubpanelCustomers: the customers page of the in-level slide-out menu. It shows the
// customer kinds the current stage sends, in the order of the stage's Customers list, one per
// slot: slot i is the group "c_info_bg_%i" with the picture "c_img_%i" (the kind's Icon), the
// name "c_name_%i" (the kind's Name as a string key) and "c_desc_%i" (the level controller's
// description of patience, tip and likes). Slots are numbered from 1 and go up to ten or to
// the first number the layout lacks; slots without a kind, or whose kind the Customers table
// does not know, stay hidden. The page keeps nothing between openings.

#include <cstdint>

#include "wvh/ui/subpanels/wvh_subpanel.h"

namespace wvh {

class WVHLevel;

class WVHSubpanelCustomers : public WVHSubpanel {
public:
    static constexpr int32_t kMaxSlots = 10;

    explicit WVHSubpanelCustomers(ui::UIWidget* holder);

    // Nothing without a holder or a level.
    void Init() override;

    // The level whose stage the page shows; not owned. The in-level menu sets it right after
    // making the page.
    WVHLevel* m_Level = nullptr;
};

}  // namespace wvh
