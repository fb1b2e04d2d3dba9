#pragma once
// gameflow::SaveFailureNotice: tells the player, once per run of the game, that progress
// could not be saved. The save store reports every write that failed (SaveHost::OnSaveFailed)
// and the notice logs each one; the first one also makes a prompt owed, which the application
// opens at its next frame in which no screen change refuses popups. Once the prompt opened,
// later failures go to the log only. The game goes on either way: the store keeps the
// progress in memory and the next save point writes it when it can.
//
// A prompt that could not open (the game has no prompt panel) is owed again by the next
// failure, so that a missing panel costs one log line per failure rather than one per frame.

#include <cstdint>

namespace gameflow {

class AppServices;

class SaveFailureNotice {
public:
    // The prompt's string-table keys.
    static constexpr const char16_t* kMessageKey = u"TXT_SAVE_FAILED";
    static constexpr const char16_t* kButtonKey = u"OK_TXT";

    // A write failed with that store code (GameRMS::kErrorCannotOpen, kErrorCannotWrite).
    void Report(int32_t code);
    // Opens the prompt through the services when it is owed; it is no longer owed afterwards.
    // True when it opened now.
    bool Tell(AppServices& services);

    bool IsOwed() const { return m_owed; }
    bool WasTold() const { return m_told; }

private:
    bool m_owed = false;
    bool m_told = false;
};

}  // namespace gameflow
