#pragma once
// The game's sound: its content for the audio manager (the menu music and the buttons'
// sounds of data/sounds) and the main menu's two sound controls over the audio device's
// three user volumes.
//
// Volume model: the menu's Volume slider is the overall volume; it sets the sound-effect
// and voice volumes, and the music volume while the Music box is checked. An unchecked
// Music box is a music volume of 0. The volumes are kept in the save's settings, so the
// two controls are read back from them at the next start.

#include <cstdint>
#include <string>

#include "engine/audio/manager/audio_data.h"

class GameApp;

namespace wv1 {

// The music set the main menu plays (sounds/theme_main.ogg, a seamless loop).
inline constexpr const char* kMenuMusic = "theme_main";
// The shop day's loop: the map region's in-level music theme.
inline constexpr const char* kLevelMusic = "play";

// The sound bank (sounds/soundbank.lua) reads its ForceCache rows at start and the others
// at their first play.
class SoundData : public audio::AudioData {
public:
    // No music during the loading: the main menu starts its own.
    int32_t GetStartMusicSet() const override { return -1; }
    bool IsMusicSetLooping(int32_t set) const override { return true; }
    // The game keeps running while another window has the focus, and so does its sound.
    bool PlayWhileUnfocused() const override { return true; }
    int32_t GetMusicSetCount() const override { return 2; }
    int32_t GetStingCount() const override { return 0; }
    int32_t GetSoundCount() const override { return 2; }
    int32_t GetLoopCount() const override { return 0; }
    std::string GetMusicSetName(int32_t index) const override;
    std::string GetStingName(int32_t) const override { return ""; }
    std::string GetSoundName(int32_t index) const override;
    std::string GetLoopName(int32_t) const override { return ""; }
};

// What the menu's two sound controls show.
struct SoundControls {
    float volume = 0.8f;  // the slider, 0 to 1
    bool music = true;    // the check box
};

// The controls as the device's current volumes give them.
SoundControls ReadSoundControls();
// Sets the three volumes from the controls (kept in the save's settings through the
// application) and stops the music or starts the current set again as the box says.
void ApplySoundControls(GameApp& app, const SoundControls& controls);

}  // namespace wv1
