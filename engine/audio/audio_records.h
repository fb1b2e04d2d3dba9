#pragma once
// Records the audio device keeps: loaded sound files and the rows of the music-segment
// table.

#include <cstdint>
#include <string>

namespace audio {

// One sound file loaded as a sample. The id (the case-insensitive name hash of the path)
// is what the device hands out; 0 means no sample. A handle of 0 means the library sample
// was freed: the file is read again on its next use.
struct Sample {
    int32_t fileSize = 0;  // bytes of the file as read
    bool loop = false;
    uint32_t handle = 0;
    uint32_t id = 0;
    std::string path;
};

// One row of "sounds/segments.lua".
struct MusicSegments {
    std::string Name;
    std::string File;
    int32_t Order = 0;
    int32_t Row = 0;
    float Bias = 1.0f;
};

}  // namespace audio
