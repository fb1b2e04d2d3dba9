// The cutscene kinds the factory knows, each registered by the kind itself: a kind adds one
// call here, "Kind::Register(factory)", and keeps its keyword in its own file.
#include "engine/cutscene/entries/entry_factory.h"
#include "engine/cutscene/particles/particle_system.h"
#include "engine/cutscene/particles/vfx_p2d.h"
#include "engine/cutscene/particles/vfx_snow_layer.h"
#include "engine/cutscene/ui/ui_cutscene.h"
#include "engine/cutscene/video/video.h"

namespace cutscene {

void RegisterEntryKinds(EntryFactory& factory) {
    Video::Register(factory);
    ParticleSystem::Register(factory);
    VFXSnowLayer::Register(factory);
    VFXP2D::Register(factory);
    UICutscene::Register(factory);
}

}  // namespace cutscene
