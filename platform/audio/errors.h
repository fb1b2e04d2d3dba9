#pragma once
// The calling thread's last error code, set by every public mixer call.

#include "platform/audio/mixer.h"

namespace mixer::detail {

void SetLastError(Error error);

}  // namespace mixer::detail
