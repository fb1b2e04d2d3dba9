#pragma once
// What the video visuals' tests share: the device renderer on the offscreen window (a 64 x 64
// logical screen, so one screen unit is 64 pixels) in a working folder holding the animation
// suites' waving figure ("anim/mega.pak", built from its source) and banner soft body
// ("effects/banner.sbd"), a vertex animation "slide" (an 8 x 8 blue square moving right one
// pixel a frame for ten frames), a particle file "effects/puff.p2d" (short-lived white dots)
// and clips written with the clip generator into "video/". Every cache starts empty.
//
// Visuals are tested on owners without a scene: the owner's screen position is then its
// position and its screen scale its scale.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/video/vid_obj.h"
#include "tests/support/gl/images_test_support.h"
#include "tools/clipgen/clip_recipe.h"

namespace videovistest {

constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);

// A visible owner without a scene or visual, at a position and scale.
std::unique_ptr<cutscene::VidObjBase> MakeOwner(const math::Vec2& position, const math::Vec2& scale = {1.0f, 1.0f});

class VideoVisGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Draws in a scene of its own on black and reads the screen back.
    std::vector<uint32_t> Draw(const std::function<void()>& draw);
    // How many pixels of the box (right and bottom exclusive) are not black.
    int CountLit(const std::vector<uint32_t>& pixels, uint32_t left, uint32_t top, uint32_t right,
                 uint32_t bottom) const;
    // Writes "video/<name>.<extension>" from the recipe.
    void WriteClip(const std::string& name, const clipgen::Recipe& recipe, const std::string& extension = "ogv");
};

}  // namespace videovistest
