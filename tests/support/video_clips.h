#pragma once
// Clip files for the video tests, encoded with the video kit's writer: a run of frames of
// one colour each, either plain or in the alpha layout (colour in the left half, the alpha in
// the right half's blue byte).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/video.h"

namespace testsupport {

struct ClipFrame {
    uint32_t rgb = 0;      // 0xRRGGBB
    uint8_t alpha = 0xFF;  // alpha layout only
};

// Writes `frames` to `path` at `fps` (the folders must exist). Plain clips are width x
// height; alpha-layout clips are twice as wide. Empty on success, else why not.
inline std::string WriteColourClip(const std::string& path, int32_t width, int32_t height, int32_t fps,
                                   const std::vector<ClipFrame>& frames, bool alphaLayout = false) {
    video::ClipWriter writer;
    video::ClipWriter::Settings settings;
    settings.width = alphaLayout ? width * 2 : width;
    settings.height = height;
    settings.fps = fps;
    settings.quality = 63;
    std::string error;
    if (!writer.Open(path, settings, error)) return error.empty() ? "open failed" : error;
    std::vector<uint32_t> pixels(size_t(settings.width) * height);
    for (const ClipFrame& frame : frames) {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < settings.width; ++x) {
                pixels[size_t(y) * settings.width + x] = x < width ? frame.rgb : uint32_t(frame.alpha) * 0x010101u;
            }
        }
        if (!writer.WriteFrame(reinterpret_cast<const uint8_t*>(pixels.data()), settings.width)) {
            return "frame failed";
        }
    }
    return writer.Close() ? std::string() : "close failed";
}

}  // namespace testsupport
