#include "engine/anim/anim_seams.h"

#include "engine/anim/bones/biped_loader.h"
#include "engine/anim/part2d/mover_particles.h"
#include "engine/anim/vfx/vfx_system.h"
#include "engine/gameflow/app/app_language_hooks.h"

namespace anim {

void ConnectSeams() {
    part2d::ConnectMoverParticles();
    bones::ConnectBipedLoader();
    gameflow::AppLanguageHooks::SetTextClearer([] { vfx::VFXSystem::Instance().ClearTexts(); });
}

}  // namespace anim
