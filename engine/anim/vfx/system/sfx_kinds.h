#pragma once
// The effect kinds the factory makes by the row's "Type":
//   "SOUND"  plays the row's sound and is done at its start;
//   "SPRITE" plays the sound, sets a pooled sprite of the system to the row's picture and is
//            done at its start (the sprite lives on in the pool);
//   "VIDEO"  plays a clip from the installed video source until a non-looping clip reaches
//            its last frame (sfx_video.h);
//   "P2D"    spawns a particle system and lives until no particle is alive (sfx_p2d.h).
// Keywords ignore case; the factory registers them on its first use.

#include <memory>

#include "engine/anim/vfx/system/sfx_type.h"
#include "engine/core/containers/meta_factory.h"

namespace vfx {

class SFXSound : public SFXType {
public:
    using SFXType::SFXType;
    void Start() override;
};

class SFXSprite : public SFXType {
public:
    using SFXType::SFXType;
    void Start() override;
};

class VFXSystemFactory : public num::MetaFactory2<SFXType, const VFXSystemInfo*, float> {
public:
    static VFXSystemFactory& Instance();

private:
    VFXSystemFactory();
};

}  // namespace vfx
