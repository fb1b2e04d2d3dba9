/*
 * Paints the frames of a recipe and encodes them into a clip, together with an optional sine tone.
 * WriteClip derives the writer's settings, then for each frame lets PaintFrame fill one reused
 * pixel buffer and sends it, followed by the sound that belongs to that frame. FrameCount fixes
 * the length, and ColourAt picks the colour from the frame index. Frames depend on nothing but the
 * recipe and the index, so the same recipe paints the same pictures.
 */
#include "tools/clipgen/clip_recipe.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/video/video.h"

namespace clipgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A recipe without its own interval changes colour twice a second: 15 frames at 30 fps. The floor
// of 1 keeps ColourAt from dividing by zero at 1 fps, where fps / 2 is 0.
int32_t ChangeEvery(const Recipe& recipe) {
    if (recipe.changeEvery > 0) {
        return recipe.changeEvery;
    }
    return recipe.fps / 2 > 0 ? recipe.fps / 2 : 1;
}

// Takes 0xRRGGBB and stores it as blue, green, red and an opaque fourth byte.
void PutPixel(uint8_t* at, uint32_t rgb) {
    at[0] = static_cast<uint8_t>(rgb & 0xFF);
    at[1] = static_cast<uint8_t>((rgb >> 8) & 0xFF);
    at[2] = static_cast<uint8_t>((rgb >> 16) & 0xFF);
    at[3] = 0xFF;
}

// The stride counts pixels, not bytes, hence the factor 4. In the alpha layout it is twice
// recipe.width, and both halves of a row are written in the same pass.
void PaintFrame(const Recipe& recipe, int64_t index, int32_t stride, std::vector<uint8_t>& pixels) {
    for (int32_t y = 0; y < recipe.height; ++y) {
        uint8_t* row = pixels.data() + static_cast<size_t>(y) * stride * 4;
        for (int32_t x = 0; x < recipe.width; ++x) {
            uint32_t rgb = 0;
            if (recipe.pattern == Pattern::Colours) {
                rgb = ColourAt(recipe, index);
            } else if (recipe.pattern == Pattern::Plasma) {
                // Time comes from the frame index, so the waves move at the same speed whatever
                // the frame rate.
                double t = static_cast<double>(index) / recipe.fps;
                double v =
                    std::sin(x * 0.031 + t * 2.0) + std::sin(y * 0.047 - t * 1.3) + std::sin((x + y) * 0.017 + t * 0.7);
                auto channel = [&](double phase) {
                    // The sine is scaled to 0..255, so the shifts below cannot spill one channel
                    // into another.
                    return static_cast<uint32_t>(127.5 + 127.5 * std::sin(v * kPi / 1.5 + phase));
                };
                rgb = (channel(0.0) << 16) | (channel(2.1) << 8) | channel(4.2);
            } else {
                // A bar a tenth of the width crossing the picture once a second.
                int32_t barWidth = recipe.width / 10 > 0 ? recipe.width / 10 : 1;
                // With width 640 and 30 fps, frame 15 puts the bar at 320 and frame 30 wraps it to
                // 0. Near the right edge the bar is cut off and does not continue on the left.
                int64_t left = (index * recipe.width / recipe.fps) % recipe.width;
                bool onBar = x >= left && x < left + barWidth;
                rgb = onBar ? ColourAt(recipe, 0) : 0x202020;
            }
            PutPixel(row + 4 * x, rgb);
            if (recipe.alpha) {
                uint32_t grey = recipe.alphaLevel;
                PutPixel(row + 4 * (x + recipe.width), grey | (grey << 8) | (grey << 16));
            }
        }
    }
}

}  // namespace

// With three colours and an interval of 15, frames 0 to 14 show the first, and frame 45 is step 3,
// which wraps to the first again. An empty list gives black.
uint32_t ColourAt(const Recipe& recipe, int64_t index) {
    if (recipe.colours.empty()) {
        return 0;
    }
    int64_t step = index / ChangeEvery(recipe);
    return recipe.colours[static_cast<size_t>(step % static_cast<int64_t>(recipe.colours.size()))];
}

int64_t FrameCount(const Recipe& recipe) {
    int64_t frames = std::llround(recipe.seconds * recipe.fps);
    return frames > 0 ? frames : 1;
}

bool WriteClip(const std::string& path, const Recipe& recipe, std::string& error) {
    video::ClipWriter writer;
    video::ClipWriter::Settings settings;
    settings.width = recipe.alpha ? recipe.width * 2 : recipe.width;
    settings.height = recipe.height;
    settings.fps = recipe.fps;
    settings.quality = recipe.quality;
    // Zero channels means no sound: the sound list below stays empty and the audio step is
    // skipped.
    settings.audioChannels = recipe.toneHz > 0.0 ? recipe.audioChannels : 0;
    settings.audioRate = recipe.audioRate;
    if (!writer.Open(path, settings, error)) {
        return false;
    }
    int32_t stride = settings.width;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * settings.height * 4, 0);
    int64_t frames = FrameCount(recipe);
    int64_t samplesWritten = 0;
    std::vector<std::vector<float>> sound(static_cast<size_t>(settings.audioChannels));
    for (int64_t index = 0; index < frames; ++index) {
        PaintFrame(recipe, index, stride, pixels);
        if (!writer.WriteFrame(pixels.data(), stride)) {
            error = "cannot write frame " + std::to_string(index);
            return false;
        }
        if (settings.audioChannels > 0) {
            // The tone up to the end of this frame, at half the full level.
            int64_t until = (index + 1) * settings.audioRate / settings.fps;
            // Counting from the running total keeps rounding from adding up: at 44100 Hz and 24
            // fps the first frame gets 1837 samples and the second 1838, 3675 together.
            int32_t count = static_cast<int32_t>(until - samplesWritten);
            std::vector<const float*> arrays;
            for (std::vector<float>& channel : sound) {
                channel.resize(static_cast<size_t>(count));
                for (int32_t i = 0; i < count; ++i) {
                    // Time runs from the start of the clip, not of the frame, so the wave
                    // continues without a jump between blocks.
                    double t = static_cast<double>(samplesWritten + i) / settings.audioRate;
                    channel[static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(2.0 * kPi * recipe.toneHz * t));
                }
                arrays.push_back(channel.data());
            }
            if (!writer.WriteAudio(arrays.data(), count)) {
                error = "cannot write sound";
                return false;
            }
            samplesWritten = until;
        }
    }
    if (!writer.Close()) {
        error = "cannot finish " + path;
        return false;
    }
    return true;
}

// An empty entry between commas is refused, but a single trailing comma passes because getline
// yields nothing after it. On failure out may hold the colours read before the bad entry.
bool ParseColours(const std::string& text, std::vector<uint32_t>& out) {
    out.clear();
    std::stringstream stream(text);
    std::string entry;
    while (std::getline(stream, entry, ',')) {
        if (entry.size() != 6 || entry.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            return false;
        }
        out.push_back(static_cast<uint32_t>(std::strtoul(entry.c_str(), nullptr, 16)));
    }
    return !out.empty();
}

}  // namespace clipgen
