#pragma once
// The engine's spelling of the foundation's UTF-8 <-> UTF-16 conversion: one converter for
// the platform layers and the engine. See platform/base/utf.h for its rules.

#include "platform/base/utf.h"

namespace util {

using base::Utf8ToWide;
using base::WideToUtf8;

}  // namespace util
