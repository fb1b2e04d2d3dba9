#include "wvh/objects/neighbours/wvh_level.h"

#include "wvh/objects/wvh_obj.h"

namespace wvh {

WVHLevel::WVHLevel() = default;

WVHLevel::~WVHLevel() {
    if (s_current == this) s_current = nullptr;
    m_objects.Clear();
}

}  // namespace wvh
