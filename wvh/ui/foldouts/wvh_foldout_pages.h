#pragma once
// The extras pages of the slide-out menus, made on their holder widgets: the customers of
// the level (in a level), who's who and our stories (main menu).

#include <memory>

#include "wvh/ui/subpanels/wvh_subpanel.h"

namespace wvh {

class WVHLevel;

enum class ExtrasPage { kCustomers, kWhoswho, kOurStories };

// The page of that kind on the holder; the customers page is given the level. Null for a
// null holder.
std::unique_ptr<WVHSubpanel> MakeExtrasPage(ExtrasPage kind, ui::UIWidget* holder, WVHLevel* level);

}  // namespace wvh
