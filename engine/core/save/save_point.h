#pragma once
// Save points: the moments the running game writes its save store, and the one operation
// that writes it then. Progress is saved as it is made, so that a crash or a power loss loses
// at most the change under way, never the days played since the main menu.
//
// The game and the framework call SaveProgress right after they changed what the store
// keeps; nothing else in them calls GameRMS::Save. A setting changed in many small steps (a
// volume slider being dragged) is held by a PendingSave and written once, when the change
// ends.
//
// A write serialises and compresses the whole store, writes and syncs a temporary file and
// renames it into place: bench/wvh/data/save_bench.cpp measures what that costs.

#include <cstdint>

namespace save {

class GameRMS;

enum class SavePoint : int32_t {
    kMainMenu,   // the main menu was entered
    kDayResult,  // a day's result, stars, money and highest stage were recorded
    kPurchase,   // something was bought in the upgrade shop
    kSettings,   // an option changed: a volume, the display mode, hints, language, difficulty
    kPlayers,    // a player was added, deleted or selected
};

// The point as the log names it ("day result").
const char* GetSavePointName(SavePoint point);

// Writes the store now and logs the outcome with the point. False, writing nothing, without
// a store, before the store was loaded, or without a save folder (the player was told when
// the folder could not be made). A failed write leaves the previous save on disk;
// the store reports it to its host (SaveHost::OnSaveFailed), and the game goes on with its
// progress in memory.
bool SaveProgress(GameRMS* store, SavePoint point);

// A change made in steps that is saved once, when it ends.
class PendingSave {
public:
    explicit PendingSave(SavePoint point) : m_point(point) {}

    // A step changed what the store keeps.
    void Mark() { m_pending = true; }
    bool IsPending() const { return m_pending; }
    // The change ended: writes the store when a step changed it since the last write.
    bool Settle(GameRMS* store);

private:
    SavePoint m_point;
    bool m_pending = false;
};

}  // namespace save
