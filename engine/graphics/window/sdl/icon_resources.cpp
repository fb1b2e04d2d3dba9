/*
 * Keeps a map from number to icon bytes, storing only pointer and size, so the registered bytes
 * are never copied.
 */
#include "engine/graphics/window/sdl/icon_resources.h"

#include <map>

namespace gameflow {

namespace {

// Built on first use, so registering from another file's static initialiser works too.
std::map<int32_t, IconResource>& Icons() {
    static std::map<int32_t, IconResource> icons;
    return icons;
}

}  // namespace

void RegisterIconResource(int32_t id, const uint8_t* data, size_t size) { Icons()[id] = IconResource{data, size}; }

IconResource FindIconResource(int32_t id) {
    const auto found = Icons().find(id);
    return found == Icons().end() ? IconResource{} : found->second;
}

}  // namespace gameflow
