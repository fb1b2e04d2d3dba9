/*
 * Ties the page kinds "sprite" and "theora" to functions that build a page for a given owner; both
 * are registered when Instance is first called.
 */
#include "engine/gameflow/boot/boot_state_factory.h"

#include "engine/gameflow/boot/boot_loader_sprite.h"
#include "engine/gameflow/boot/boot_loader_theora.h"

namespace gameflow {

BootStateFactory& BootStateFactory::Instance() {
    // Allocated once and not deleted, so no destructor runs at exit.
    static BootStateFactory& factory = *new BootStateFactory();
    return factory;
}

BootStateFactory::BootStateFactory() {
    Register("sprite", [](BootLoader& owner) -> std::unique_ptr<BootLoaderState> {
        return std::make_unique<BootLoaderSprite>(owner);
    });
    Register("theora", [](BootLoader& owner) -> std::unique_ptr<BootLoaderState> {
        return std::make_unique<BootLoaderTheora>(owner);
    });
}

}  // namespace gameflow
