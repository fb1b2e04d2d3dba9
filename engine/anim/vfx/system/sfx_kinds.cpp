/*
 * Builds effects from a type keyword: the factory's constructor pairs each keyword with a Make
 * instance, and the system asks it for an effect by the row's type. The sound and sprite kinds do
 * all their work in Start and mark themselves done there, so the system can drop them at a later
 * update.
 */
#include "engine/anim/vfx/system/sfx_kinds.h"

#include "engine/anim/vfx/system/sfx_p2d.h"
#include "engine/anim/vfx/system/sfx_video.h"
#include "engine/anim/vfx/system/sprite_pool.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"

namespace vfx {

namespace {

template <typename Kind>
std::unique_ptr<SFXType> Make(const VFXSystemInfo* info, float scale) {
    return std::make_unique<Kind>(info, scale);
}

}  // namespace

void SFXSound::Start() {
    if (!m_info) return;
    SFXType::Start();
    m_done = true;
}

void SFXSprite::Start() {
    if (!m_info) return;
    SFXType::Start();
    // With no system, or no record to acquire, the picture is skipped but the effect still ends.
    if (PooledSprite* record = m_system ? m_system->GetSpritePool().Acquire() : nullptr) {
        // A sprite set named like the file's base name, else the file itself.
        record->sprite.SetImageByBaseName(m_info->file, m_info->spriteAdditive, false);
        record->position = m_position;
        record->rotation = 0.0f;
        record->scale = m_info->spriteScale * m_scale;
        record->flipped = m_flipped;
    }
    m_done = true;
}

VFXSystemFactory& VFXSystemFactory::Instance() {
    static VFXSystemFactory& factory = *new VFXSystemFactory();
    return factory;
}

VFXSystemFactory::VFXSystemFactory() {
    Register("P2D", &Make<SFXP2D>);
    Register("VIDEO", &Make<SFXVideo>);
    Register("SPRITE", &Make<SFXSprite>);
    Register("SOUND", &Make<SFXSound>);
}

}  // namespace vfx
