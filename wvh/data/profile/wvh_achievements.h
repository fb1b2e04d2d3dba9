#pragma once
// The achievements the framework's profile and save store report to: the application's,
// unless another store was installed in their place (a tool or a test without an
// application).

namespace gameflow {
class AchievementStore;
}

namespace wvh {

// The installed store, else the application's; null when there is neither.
gameflow::AchievementStore* GetFrameworkAchievements();
// Null goes back to the application's.
void SetFrameworkAchievements(gameflow::AchievementStore* store);

}  // namespace wvh
