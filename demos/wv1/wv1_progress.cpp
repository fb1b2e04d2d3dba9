#include "demos/wv1/wv1_progress.h"

#include "engine/core/log/logger.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/game_app.h"

namespace wv1 {

namespace {

Achievements* GameAchievements() {
    GameApp* app = GameApp::Instance();
    return app ? app->GetAchievements() : nullptr;
}

void SetKeyword(const char* keyword) {
    if (Achievements* achievements = GameAchievements()) achievements->SetKeyword(keyword);
}

}  // namespace

std::unique_ptr<GameRMSChunk> AchievementsChunk::Create() { return std::make_unique<AchievementsChunk>(); }

bool AchievementsChunk::LoadGlobal(vfs::VFSFile& file, uint32_t) {
    Achievements* achievements = GameAchievements();
    return !achievements || achievements->LoadGlobalBlock(file);
}

bool AchievementsChunk::SaveGlobal(util::AbstractFile& file) {
    Achievements* achievements = GameAchievements();
    return !achievements || achievements->SaveGlobalBlock(file);
}

void AchievementsChunk::Reset() {
    if (Achievements* achievements = GameAchievements()) achievements->ClearAll();
}

void WV1GameRMS::Init() { GameRMSChunkFactory::Instance().Register(AchievementsChunk::kId, &AchievementsChunk::Create, true); }

void WV1GameRMS::Load() {
    WVHGameRMS::Load();
    FindChunk(AchievementsChunk::kId);
}

void WV1DemoSettings::SetupSettingsPanel(gameflow::UIPopup* popup, bool bind) {
    WV1GameSettings::SetupSettingsPanel(popup, bind);
    if (popup && !bind) SetKeyword(kSettingsOpenedKeyword);
}

void WV1DemoSettings::ApplyLanguage(ui::UIWidget* clicked) {
    const GameRMS* store = GameRMS::Instance();
    const std::string before = store ? store->GetLanguage() : std::string();
    WV1GameSettings::ApplyLanguage(clicked);
    if (store && store->GetLanguage() != before) SetKeyword(kLanguageChangedKeyword);
}

WV1DemoAchievements::WV1DemoAchievements() { PopupEvent().Subscribe(this, &WV1DemoAchievements::OnPopupShown, 0); }

bool WV1DemoAchievements::CanShowPopups() const { return !gameflow::AppServices::Get().IsDialogPopupShown(); }

void WV1DemoAchievements::OnPopupShown(gameflow::AchievementInfo* record, void*, uint32_t) {
    if (record) LOG_COMMENT << "Achievement shown: " << record->name;
}

}  // namespace wv1
