/*
 * Picks the achievement store afresh on each call, so an installed store takes effect at once.
 */
#include "wvh/data/profile/wvh_achievements.h"

#include "engine/gameflow/achievements/achievements.h"
#include "engine/gameflow/app/game_app.h"

namespace wvh {

namespace {

gameflow::AchievementStore* g_installedAchievements = nullptr;

}  // namespace

gameflow::AchievementStore* GetFrameworkAchievements() {
    if (g_installedAchievements) return g_installedAchievements;
    gameflow::GameApp* app = gameflow::GameApp::Instance();
    return app ? app->GetAchievements() : nullptr;
}

// Only the pointer is kept, not ownership: pass null before the installed store is destroyed.
void SetFrameworkAchievements(gameflow::AchievementStore* store) { g_installedAchievements = store; }

}  // namespace wvh
