#pragma once
// What a driver shares with the device it created, so that either may be destroyed first.

#include <cstdint>
#include <optional>

#include "platform/gpu/gpu_device.h"

namespace gpu {

struct Driver::Shared {
    bool deviceAlive = false;
    std::optional<uint64_t> reportedTextureMemory;
};

}  // namespace gpu
