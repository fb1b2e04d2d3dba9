#pragma once
// What the launcher decides before the window opens: the window scale, the logical screen
// size and the resolution preset, from the command line and the desktop's shape.
//
// The command line is a list of items separated by "," or "|", each a name with an optional
// integer in square brackets: "Scale[150], w[1280] | h[720]". Names ignore case. Items are
// tried in this order: "Scale" (window scale in percent, never below 20), the name of a
// resolution preset, "w" and "h" (the logical width and height), "autoplayscale".
// A "Scale", "w" or "h" whose value is not a whole number ("Scale[abc]", "w[12px]", "h[]",
// a bare "Scale") is refused with a warning and the setting keeps its value. Any other
// name is ignored without a message.

#include <cstdint>
#include <functional>
#include <string>

namespace gameflow {

struct LaunchOptions {
    float scale = 1.0f;         // window size = logical size * scale
    bool scaleGiven = false;    // a "Scale" item was read: the screen is drawn scaled
    int32_t width = 0;          // logical size, pixels
    int32_t height = 0;
    bool autoPlayScale = false; // the play field follows the aspect ratio, not a preset
    std::string presetName;     // the resolution preset named on the command line
};

// A named logical screen size of the resolution presets.
struct ResolutionPreset {
    std::string name;  // as the presets spell it
    int32_t width = 0;
    int32_t height = 0;
};

// Finds a preset by name, ignoring case: true with its record when there is one.
using PresetLookup = std::function<bool(const std::string& name, ResolutionPreset& preset)>;

// The largest preset no wider and no taller than the given size: true with its record when
// one fits.
using PresetFit = std::function<bool(int32_t maxWidth, int32_t maxHeight, ResolutionPreset& preset)>;

// The smallest window scale the command line can ask for.
constexpr float kMinimumWindowScale = 0.2f;

// The program's arguments (without the program name) joined with ",", so that they read
// as one command line.
std::string JoinArguments(int argc, const char* const* argv);

// Applies every item of the command line in order; a later item overrides an earlier one.
// A "w" or "h" below 1 is ignored with a warning as well: a window or screen of no size
// cannot be drawn. `presets` may be empty.
void ApplyCommandLine(const std::string& commandLine, const PresetLookup& presets, LaunchOptions& options);

// A desktop that is close to square (ratio 0.7 to 1.5) or at most 800 pixels wide cannot
// show the wide logical screen: the logical size becomes 1024 x 768 (1368 x 912 on a
// desktop of exactly that size) and the play field follows the aspect ratio. Answers
// whether the rule applied. A desktop of no height counts as not square.
bool ApplyAspectRule(uint32_t desktopWidth, uint32_t desktopHeight, LaunchOptions& options);

// A logical screen larger than the desktop on either side would be cut off by it: the
// largest preset that fits the desktop takes its place (its name becomes the chosen
// preset). Answers whether the size changed; a scaled window ("Scale"), an unknown desktop
// or no fitting preset keeps the size.
bool FitPresetToDesktop(uint32_t desktopWidth, uint32_t desktopHeight, const PresetFit& fit, LaunchOptions& options);

}  // namespace gameflow
