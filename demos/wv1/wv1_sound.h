#pragma once
// The main menu's two sound controls over the audio device's three user volumes, and the
// names of the game's two themes (the game's sound content is audio/wv1_audio_data.h).
//
// Volume model: the menu's Volume slider is the overall volume; it sets the sound-effect
// and voice volumes, and the music volume while the Music box is checked. An unchecked
// Music box is a music volume of 0. The volumes are kept in the save's settings, so the
// two controls are read back from them at the next start.

#include <cstdint>

namespace gameflow { class GameApp; }

namespace wv1 {

// The music set the main menu plays (music/theme_main.ogg, a seamless loop).
inline constexpr const char* kMenuMusic = "theme_main";
// The shop day's loop: the map region's in-level music theme.
inline constexpr const char* kLevelMusic = "play";

// What the menu's two sound controls show.
struct SoundControls {
    float volume = 0.8f;  // the slider, 0 to 1
    bool music = true;    // the check box
};

// The controls as the device's current volumes give them.
SoundControls ReadSoundControls();
// Sets the three volumes from the controls (kept in the save's settings through the
// application) and stops the music or starts the current set again as the box says.
void ApplySoundControls(gameflow::GameApp& app, const SoundControls& controls);

}  // namespace wv1
