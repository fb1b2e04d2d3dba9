#pragma once
// One value in each of the achievements' six stores, as the saved-form tests fill and read
// them back, in the global scope or the current profile's.

#include <cstdint>
#include <vector>

#include "engine/gameflow/achievements/achievement_store.h"

namespace achtest {

// Store i (in saved order) gets base + i + 1.
inline void Fill(gameflow::AchievementStore& a, bool inProfile, int32_t base) {
    a.KeywordStore().Set("kw", inProfile, base + 1, false);
    a.CounterStore().Set("coins", inProfile, base + 2, false);
    a.ActiveTimerStore().Set("run", inProfile, base + 3, false);
    a.AwardedStore().Set("Rich", inProfile, base + 4, false);
    a.HiddenStore().Set("Whisper", inProfile, base + 5, false);
    a.InactiveTimerStore().Set("paused", inProfile, base + 6, false);
}

// The six values in saved order.
inline std::vector<int32_t> Values(gameflow::AchievementStore& a, bool inProfile) {
    return {a.KeywordStore().Get("kw", inProfile, !inProfile),
            a.CounterStore().Get("coins", inProfile, !inProfile),
            a.ActiveTimerStore().Get("run", inProfile, !inProfile),
            a.AwardedStore().Get("Rich", inProfile, !inProfile),
            a.HiddenStore().Get("Whisper", inProfile, !inProfile),
            a.InactiveTimerStore().Get("paused", inProfile, !inProfile)};
}

// What Fill puts in, as Values reads it.
inline std::vector<int32_t> Filled(int32_t base) {
    return {base + 1, base + 2, base + 3, base + 4, base + 5, base + 6};
}

}  // namespace achtest
