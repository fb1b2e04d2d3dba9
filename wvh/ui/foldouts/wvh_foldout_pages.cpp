/*
 * Picks the page class for a kind and builds it on the given holder, leaving the caller to own the
 * result.
 */
#include "wvh/ui/foldouts/wvh_foldout_pages.h"

#include "wvh/ui/subpanels/wvh_subpanel_customers.h"
#include "wvh/ui/subpanels/wvh_subpanel_ourstories.h"
#include "wvh/ui/subpanels/wvh_subpanel_whoswho.h"

namespace wvh {

std::unique_ptr<WVHSubpanel> MakeExtrasPage(ExtrasPage kind, ui::UIWidget* holder, WVHLevel* level) {
    if (!holder) return nullptr;
    switch (kind) {
        case ExtrasPage::kCustomers: {
            auto page = std::make_unique<WVHSubpanelCustomers>(holder);
            // Only this page works with a level; for the other kinds the argument is ignored.
            page->m_Level = level;
            return page;
        }
        case ExtrasPage::kWhoswho: return std::make_unique<WVHSubpanelWhoswho>(holder);
        case ExtrasPage::kOurStories: return std::make_unique<WVHSubpanelOurstories>(holder);
    }
    // Reached only by a value outside the enum.
    return nullptr;
}

}  // namespace wvh
