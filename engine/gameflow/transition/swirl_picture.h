#pragma once
// gameflow::SwirlPicture: what the swirl transition draws the captured screen through, a
// grid over the whole screen whose inner points turn about its centre. The effects layer,
// which lies above game flow, makes it: it installs the maker at start-up. Without a maker
// the transition has no picture to draw and ends at once.

#include <cstdint>
#include <memory>

#include "engine/core/math/vector.h"

namespace graphics { class ImageCache; }

namespace gameflow {

class SwirlPicture {
public:
    virtual ~SwirlPicture() = default;

    // Runs the swirl over the duration (seconds) from no turn to the full one, or back
    // from the full turn to none when reversed.
    virtual void Start(float duration, bool reverse) = 0;
    // dt in seconds.
    virtual void Tick(float dt) = 0;
    // Red, green and blue factors of the picture, 0 (black) to 1.
    virtual void SetShade(float level) = 0;
    // Draws the picture (bound on stage 0) over the screen; uvMax is the texture coordinate
    // of the screen's bottom-right corner before the target's own uv mapping.
    virtual void Draw(graphics::ImageCache* picture, const math::Vec2& uvMax) = 0;
};

// Makes a picture of `cells` x `cells` cells turning by at most maxDegrees.
using SwirlPictureMaker = std::unique_ptr<SwirlPicture> (*)(int32_t cells, float maxDegrees);
// Null removes the maker.
void SetSwirlPictureMaker(SwirlPictureMaker maker);
// Null without a maker.
std::unique_ptr<SwirlPicture> MakeSwirlPicture(int32_t cells, float maxDegrees);

}  // namespace gameflow
