#pragma once
// The program's icon resources: pictures (PNG files) compiled into the program under a
// number, which the window handler shows as its window's icon. The program registers them
// before the window opens. Main thread only.

#include <cstddef>
#include <cstdint>

namespace gameflow {

struct IconResource {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Registers the bytes of a PNG file under the number; a second registration of a number
// replaces the first. The bytes must live as long as the program.
void RegisterIconResource(int32_t id, const uint8_t* data, size_t size);
// The icon registered under the number, or none (null data).
IconResource FindIconResource(int32_t id);

}  // namespace gameflow
