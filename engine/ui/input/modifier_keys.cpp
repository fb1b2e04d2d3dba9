/*
 * Answers each modifier query from the current input host, asking about the right key only when
 * the left is up; the default host reports none held.
 */
#include "engine/ui/input/modifier_keys.h"

#include "engine/ui/input/input_host.h"

namespace input {

namespace {

bool IsEitherDown(uint32_t left, uint32_t right) {
    InputHost& host = GetInputHost();
    return host.IsSystemKeyDown(left) || host.IsSystemKeyDown(right);
}

}  // namespace

bool IsCtrlDown() { return IsEitherDown(kVkLeftControl, kVkRightControl); }

bool IsShiftDown() { return IsEitherDown(kVkLeftShift, kVkRightShift); }

bool IsAltDown() { return IsEitherDown(kVkLeftAlt, kVkRightAlt); }

}  // namespace input
