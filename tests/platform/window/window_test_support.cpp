/*
 * Makes hidden windows for the window tests and ends the whole process if one cannot be made.
 */
#include "tests/platform/window/window_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace windowtest {

std::unique_ptr<platform::Window> CreateHiddenWindowOrAbort(const char* title, int32_t width, int32_t height) {
    platform::WindowDesc desc;
    desc.title = title;
    desc.width = width;
    desc.height = height;
    desc.hidden = true;
    std::string reason;
    auto created = platform::Window::Create(desc, &reason);
    if (!created) {
        // Recorded before the abort, which would otherwise end the run without the reason.
        ADD_FAILURE() << reason;
        std::abort();
    }
    return created;
}

}  // namespace windowtest
