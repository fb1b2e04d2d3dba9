/*
 * Gives the map's scroller its out-of-line destructor; its other members are inline.
 */
#include "wvh/ui/map/wvh_map_scroll.h"

namespace wvh {

WVHMapScroll::~WVHMapScroll() = default;

}  // namespace wvh
