#pragma once
// Generated clips: plain colours that change every few frames, a bar moving across a dark
// ground or moving waves of colour, with an optional sine tone; in the alpha layout the picture is twice as wide,
// the colour in the left half and a grey alpha level in the right half. Used by the clipgen
// tool and by tests that need clips of known content.

#include <cstdint>
#include <string>
#include <vector>

namespace clipgen {

// Colours: plain frames; MovingBar: a bar crossing a dark ground; Plasma: smooth waves of
// colour moving over the whole picture (detail everywhere, as in filmed footage).
enum class Pattern { Colours, MovingBar, Plasma };

struct Recipe {
    int32_t width = 640;  // of the colour picture; the alpha layout doubles it
    int32_t height = 360;
    int32_t fps = 30;
    double seconds = 2.0;
    int32_t quality = 48;
    // 0xRRGGBB; each shows for `changeEvery` frames, then the next (wrapping).
    std::vector<uint32_t> colours{0xFF0000, 0x00FF00, 0x0000FF};
    int32_t changeEvery = 0;  // 0: fps / 2
    Pattern pattern = Pattern::Colours;
    double toneHz = 0.0;  // 0: no sound track
    int32_t audioChannels = 2;
    int32_t audioRate = 44100;
    bool alpha = false;
    uint8_t alphaLevel = 0x80;  // the right half's grey in the alpha layout
};

// The colour of frame `index` under the Colours pattern.
uint32_t ColourAt(const Recipe& recipe, int64_t index);
// The number of frames the recipe makes.
int64_t FrameCount(const Recipe& recipe);

// Encodes the recipe into `path`; false with `error` on failure.
bool WriteClip(const std::string& path, const Recipe& recipe, std::string& error);

// Reads "ff0000,00ff00" into colours; false on a bad entry.
bool ParseColours(const std::string& text, std::vector<uint32_t>& out);

}  // namespace clipgen
