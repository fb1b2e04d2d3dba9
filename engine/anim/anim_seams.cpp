#include "engine/anim/anim_seams.h"

#include "engine/anim/background/bg_ui_scene.h"
#include "engine/anim/bones/biped_loader.h"
#include "engine/anim/part2d/mover_particles.h"
#include "engine/anim/part2d/part2d_cache.h"
#include "engine/anim/vfx/softbody/sfx_softbody_loader.h"
#include "engine/anim/vfx/grids/vfx_swirl_grid.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/widgets/anim_widget_kinds.h"
#include "engine/anim/widgets/coverflow_kind.h"
#include "engine/anim/widgets/effect_widget_kinds.h"
#include "engine/gameflow/app/app_language_hooks.h"
#include "engine/gameflow/app/app_services.h"

namespace anim {

void ConnectSeams() {
    part2d::ConnectMoverParticles();
    vfx::ConnectSwirlTransitionGrid();
    bones::ConnectBipedLoader();
    vfx::ConnectSoftbodyCacheLoader();
    ui::RegisterAnimWidgetKinds();
    gameflow::AppLanguageHooks::SetTextClearer([] { vfx::VFXSystem::Instance().ClearTexts(); });
    // The pooled particle systems hold sprites: they go when the game unloads, while the
    // sprite registry still exists.
    gameflow::AppServices::AddContentCacheClearer([] { part2d::Part2DCache::Instance().Clear(); });
    // Every UI state's scene is a background scene, loaded from the data beside its panel.
    gameflow::UIStateScene::SetFactory(&background::BGUIScene::Create);
    ui::RegisterEffectWidgetKinds();
    ui::RegisterCoverflowKind();
}

}  // namespace anim
