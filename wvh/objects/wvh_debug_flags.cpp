/*
 * Holds the one switch record in a function-local static, built on first call.
 */
#include "wvh/objects/wvh_debug_flags.h"

namespace wvh {

DebugFlags& GetDebugFlags() {
    static DebugFlags flags;
    return flags;
}

bool IsDebugSwitchOn(int index) {
    return index >= 0 && index < DebugFlags::kSwitchCount && GetDebugFlags().m_Switches[index];
}

}  // namespace wvh
