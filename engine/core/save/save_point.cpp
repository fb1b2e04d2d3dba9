#include "engine/core/save/save_point.h"

#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"

namespace save {

const char* GetSavePointName(SavePoint point) {
    switch (point) {
        case SavePoint::kMainMenu: return "main menu";
        case SavePoint::kDayResult: return "day result";
        case SavePoint::kPurchase: return "purchase";
        case SavePoint::kSettings: return "settings";
        case SavePoint::kPlayers: return "players";
    }
    return "unknown";
}

bool SaveProgress(GameRMS* store, SavePoint point) {
    if (!store || !store->IsLoaded()) return false;
    // Without a save folder the player was told at the start, and the store would only fail
    // again: the progress stays in memory.
    if (store->GetFolder().empty()) {
        LOG_WARNING << "Progress not saved (" << GetSavePointName(point) << "): there is no save folder";
        return false;
    }
    if (!store->Save()) {
        LOG_ERROR << "Progress not saved (" << GetSavePointName(point) << "): " << store->GetPath();
        return false;
    }
    LOG_COMMENT << "Progress saved (" << GetSavePointName(point) << ")";
    return true;
}

bool PendingSave::Settle(GameRMS* store) {
    if (!m_pending) return false;
    m_pending = false;
    return SaveProgress(store, m_point);
}

}  // namespace save
