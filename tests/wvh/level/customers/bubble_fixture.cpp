/*
 * Builds a setting in which a bubble runs on made-up figures and clips: object lists become
 * animation sources, an effect table is written as a file, and video requests are answered by
 * clips that only count time. Setup leaves an anchored bubble but writes no animations, so a test
 * writes and packs those before giving the bubble a mode. Time then moves in steps that drive
 * effects and bubble together. Drawn hearts are compared with positions computed here from the
 * same layout constants that authored them.
 */
#include "tests/wvh/level/customers/bubble_fixture.h"

#include <memory>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/core/names/name_hash.h"

namespace bubbletest {

namespace {

constexpr float kAnchorX = 0.5f;
constexpr float kAnchorY = 0.5f;
// The bubble's default drawing scale: its scale 0.9 times 0.9.
constexpr float kDrawnScale = 0.81f;

// Only its clock matters: drawing does nothing, and the tests follow a heart effect by its name,
// position and end.
class Clip : public vfx::EffectVideo {
public:
    void Tick(float dt, bool) override { time += dt; }
    void Render(const math::Vec2&, float) override {}
};

vanimtest::Object Still(const std::string& name, const std::string& texture, float sort, float x, float y, float half,
                        int frames) {
    return vanimtest::MovingSquare(name, texture, sort, x, y, half, frames, 0.0f, 0.0f);
}

// Y grows downwards, so the raised fifth heart (index 4) sits at -20 - 12 = -32.
float HeartPixelY(int i) { return i == 4 ? kHeartY - kHeart5Raise : kHeartY; }

}  // namespace

vfx::EffectVideo* ClipSource::GetVideo(const std::string& name) {
    requested.push_back(name);
    auto clip = std::make_unique<Clip>();
    clip->loop = false;
    clip->frameTime = 0.1f;
    clip->frameCount = kClipFrames;
    // Each clip is held through its own pointer, so the raw pointer handed out stays valid while
    // the list grows.
    m_clips.push_back(std::move(clip));
    return m_clips.back().get();
}

void BubbleTest::SetUp() {
    FigureTest::SetUp();
    for (const char* picture : {"bubble.png", "item.png", "emote.png", "coin.png", "heart.png", "tea.png", "cake.png",
                                "happy.png", "payment1", "payment2", "payment3", "payment4"})
        Gfx().AddPicture(picture, 16, 16);
    WriteFile(vfx::VFXSystemData::kFileName,
              "SpecialFX = {\n"
              "  { Name = 'heartbreak', Type = 'VIDEO', File = 'heartbreak.clip' },\n"
              "  { Name = 'addheart', Type = 'VIDEO', File = 'addheart.clip' },\n"
              "}\n");
    // Reads the file written just above, so the order matters.
    vfx::VFXSystemData::Instance().Load();
    vfx::VFXSystem::Instance().Reset();
    vfx::SetVideoSource(&m_clips);
    m_Bubble = std::make_unique<wvh::WVHBubble>(nullptr);
    m_Bubble->SetAnchor({kAnchorX, kAnchorY});
}

void BubbleTest::TearDown() {
    m_Bubble.reset();  // gives its animation back before the cache is emptied
    // The effects go while the clip source they draw from is still registered.
    vfx::VFXSystem::Instance().Clear();
    vfx::SetVideoSource(nullptr);
    FigureTest::TearDown();
}

std::vector<vanimtest::Object> BubbleTest::BubbleObjects(int frames) {
    std::vector<vanimtest::Object> objects = {
        Still("bubble", "bubble.png", 0.0f, 0.0f, -60.0f, 40.0f, frames),
        Still("ITEM1", "item.png", 1.0f, -20.0f, -70.0f, 8.0f, frames),
        Still("ITEM2", "item.png", 1.0f, 20.0f, -70.0f, 8.0f, frames),
        Still("bubble_emote", "emote.png", 1.0f, 0.0f, -70.0f, 10.0f, frames),
        Still("item1", "item.png", 1.0f, -10.0f, -50.0f, 8.0f, frames),
        Still("item2", "item.png", 1.0f, 10.0f, -50.0f, 8.0f, frames),
        Still("coin1", "coin.png", 2.0f, -30.0f, -40.0f, 4.0f, frames),
        Still("coin2", "coin.png", 2.0f, 30.0f, -40.0f, 4.0f, frames),
    };
    for (int i = 0; i < wvh::WVHBubble::kHeartCount; ++i) {
        objects.push_back(Still("heart" + std::to_string(i + 1), "heart.png", 3.0f,
                                kHeartX + kHeartStep * static_cast<float>(i), HeartPixelY(i), kHeartHalf, frames));
    }
    return objects;
}

void BubbleTest::WriteBubble(const std::string& suffix) {
    WriteSource("bubble_opening_" + suffix, BubbleObjects(kOpeningFrames));
    WriteSource("bubble_active_" + suffix, BubbleObjects(kActiveFrames));
    WriteSource("bubble_closing_" + suffix, BubbleObjects(kClosingFrames));
}

void BubbleTest::WriteStandardBubbles() {
    for (const char* suffix : {"x1", "x2", "reward", "big"}) WriteBubble(suffix);
    LoadCache();
}

void BubbleTest::Step(float dt) {
    // Effects first: the bubble then sees an effect that ends in this step at once, and applies a
    // state that was waiting for it.
    vfx::VFXSystem::Instance().Update(dt);
    m_Bubble->Tick(dt);
}

bool BubbleTest::Open() {
    // Capped at 100 steps, 5 s in all; the standard opening of about 0.21 s needs about five. A
    // bubble already active passes without a step.
    for (int frame = 0; frame < 100 && m_Bubble->GetState() == wvh::WVHBubble::kOpening; ++frame) Step(0.05f);
    return m_Bubble->GetState() == wvh::WVHBubble::kActive;
}

bones::VAnimInstance::ObjectData* BubbleTest::Object(const std::string& name) {
    return m_Bubble->GetAnimation()->FindObject(names::HashedNameKey(name));
}

void BubbleTest::Draw() { m_Bubble->Render({0.0f, 0.0f}, 1.0f); }

math::Vec2 BubbleTest::HeartMiddle(int i) {
    // The figure is mirrored (its default facing): authored x lands to the left.
    const float x = kHeartX + kHeartStep * static_cast<float>(i);
    // Pixels become screen fractions. Heart 0: x = 0.5 - 0.81 * 10 / 1000 = 0.4919, y = 0.5 + 0.81
    // * -20 / 500 = 0.4676.
    return {kAnchorX - kDrawnScale * x / spritetest::kScreenWidth,
            kAnchorY + kDrawnScale * HeartPixelY(i) / spritetest::kScreenHeight};
}

}  // namespace bubbletest
