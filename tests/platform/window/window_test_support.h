#pragma once
// A hidden window the window tests share for the whole run.

#include <cstdint>
#include <memory>

#include "platform/window/window.h"

namespace windowtest {

// A hidden window of that size; the run stops with a test failure naming the reason when no
// window can be made, since every later test would need one.
std::unique_ptr<platform::Window> CreateHiddenWindowOrAbort(const char* title, int32_t width, int32_t height);

}  // namespace windowtest
