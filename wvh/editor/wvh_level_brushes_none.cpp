// A build without the object brushes (their header absent): keys 6, 7, 8 and B make no brush.
// With them in the build, their own registration stands alone and this file is empty.
#if !__has_include("wvh/editor/wvh_object_brushes.h")

#include "wvh/editor/wvh_level_brushes.h"

namespace wvh {

void RegisterObjectBrushes(editor::EditorMain& /*editor*/, LevelBrushHost& /*host*/) {}

}  // namespace wvh

#endif
