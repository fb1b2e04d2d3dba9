/*
 * Carries the achievements' global values in the save file through a chunk that holds no data
 * itself: each load, save or reset looks up the running application's achievements and hands the
 * work to them. Init registers the chunk kind that Load later asks for.
 */
#include "demos/wv1/wv1_progress.h"

#include "engine/gameflow/app/game_app.h"
#include "wvh/ui/popups/wvh_name_prompt.h"

namespace wv1 {

namespace {

gameflow::Achievements* GameAchievements() {
    gameflow::GameApp* app = gameflow::GameApp::Instance();
    return app ? app->GetAchievements() : nullptr;
}

}  // namespace

std::unique_ptr<save::GameRMSChunk> AchievementsChunk::Create() { return std::make_unique<AchievementsChunk>(); }

bool AchievementsChunk::LoadGlobal(vfs::VFSFile& file, uint32_t) {
    // Without achievements nothing is read and success is returned, so their absence does not
    // count as a failed load.
    gameflow::Achievements* achievements = GameAchievements();
    return !achievements || achievements->LoadGlobalBlock(file);
}

bool AchievementsChunk::SaveGlobal(util::AbstractFile& file) {
    gameflow::Achievements* achievements = GameAchievements();
    return !achievements || achievements->SaveGlobalBlock(file);
}

void AchievementsChunk::Reset() {
    if (gameflow::Achievements* achievements = GameAchievements()) achievements->ClearAll();
}

WV1GameRMS::WV1GameRMS(save::SaveHost& host, gameflow::UIPopupManager* popups) : WVHGameRMS(host) {
    SetNameRefusedListener(wvh::NameRefusedPrompt(popups));
}

void WV1GameRMS::Init() { save::GameRMSChunkFactory::Instance().Register(AchievementsChunk::kId, &AchievementsChunk::Create, true); }

void WV1GameRMS::Load() {
    WVHGameRMS::Load();
    // The result is dropped on purpose: the lookup is made for its effect, the chunk's existence.
    FindChunk(AchievementsChunk::kId);
}

}  // namespace wv1
