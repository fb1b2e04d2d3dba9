// The level editor without its object brushes: keys 6, 7, 8 and B make no brush until the
// object brushes' own registration takes the place of this file.
#include "wvh/editor/wvh_level_brushes.h"

namespace wvh {

void RegisterObjectBrushes(WVHLevelEditor& /*editor*/) {}

}  // namespace wvh
