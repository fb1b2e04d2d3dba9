#pragma once
// What the bubble tests share: small bubble animations written as figure sources and packed
// into the figure cache, on the sprite tests' recording renderer (1000 x 500 logical
// screen) with pictures of known size, and an effect table whose "heartbreak" and
// "addheart" rows play short clips of a clip source of the test's own.
//
// Every animation holds the same objects: "bubble", "ITEM1", "ITEM2", "bubble_emote",
// "item1", "item2", "coin1", "coin2" and "heart1" to "heart5". The hearts stand in a row
// kHeartStep pixels apart, except "heart5", which sits kHeart5Raise pixels higher than the
// row would put it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/system/video_source.h"
#include "engine/core/math/vector.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "wvh/level/customers/wvh_bubble.h"

namespace bubbletest {

// Frame counts of the three animations (a pack built from sources plays 29 frames a second).
constexpr int kOpeningFrames = 6;  // about 0.21 s
constexpr int kActiveFrames = 4;
constexpr int kClosingFrames = 3;  // about 0.1 s
// Heart layout, pixels as authored.
constexpr float kHeartX = 10.0f;
constexpr float kHeartY = -20.0f;
constexpr float kHeartStep = 20.0f;
constexpr float kHeartHalf = 5.0f;
constexpr float kHeart5Raise = 12.0f;
// The heart clips: frames of 0.1 s each.
constexpr int kClipFrames = 5;

// Hands out a fresh non-looping clip per request, so that every heart effect runs its own
// kClipFrames frames and then ends.
class ClipSource : public vfx::VideoSource {
public:
    vfx::EffectVideo* GetVideo(const std::string& name) override;
    void ReleaseVideo(vfx::EffectVideo* video) override {}
    void PreloadVideo(const std::string& name) override {}

    std::vector<std::string> requested;

private:
    std::vector<std::unique_ptr<vfx::EffectVideo>> m_clips;
};

class BubbleTest : public vanimtest::FigureTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The standard objects, each standing still over `frames` frames.
    static std::vector<vanimtest::Object> BubbleObjects(int frames);
    // Writes "bubble_opening_", "bubble_active_" and "bubble_closing_" + suffix with the
    // standard objects.
    void WriteBubble(const std::string& suffix);
    // Writes the three animations of the suffixes "x1", "x2", "reward" and "big", and builds
    // the cache.
    void WriteStandardBubbles();

    // One frame of the level: the effect system steps, then the bubble.
    void Step(float dt);
    // Steps until the opening animation has ended; false when it never does.
    bool Open();
    // The object of the bubble's current animation (null when missing).
    bones::VAnimInstance::ObjectData* Object(const std::string& name);
    // Draws the bubble at the anchor (0.5, 0.5) with no camera offset and zoom 1.
    void Draw();
    // Where the middle of heart i (0-based) lands when the bubble is drawn by Draw.
    static math::Vec2 HeartMiddle(int i);

    ClipSource m_clips;
    std::unique_ptr<wvh::WVHBubble> m_Bubble;
};

}  // namespace bubbletest
