#pragma once
// gameflow::BootStateFactory: makes boot page objects by the kind named in the page file.
// Registered here: "sprite" (a still picture) and "theora" (a video clip); the cutscene layer
// adds "video" (a keyframed scene). Pages of any other kind are dropped by the boot loader
// with a log line.

#include <memory>
#include <string>

#include "engine/core/containers/meta_factory.h"

namespace gameflow {

class BootLoader;
class BootLoaderState;

class BootStateFactory : public num::MetaFactory1<BootLoaderState, BootLoader&> {
public:
    static BootStateFactory& Instance();

private:
    BootStateFactory();
};

}  // namespace gameflow
