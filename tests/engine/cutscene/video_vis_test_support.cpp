/*
 * Prepares a working folder, filled caches and a clean clip registry for each visual test, and
 * offers the helpers that draw and count pixels. SetUp writes or copies the source files first and
 * loads the animation sets from them afterwards, so a new asset must be on disk before its cache
 * is asked for it. The caches are process-wide singletons that outlive a fixture, which is why
 * both SetUp and TearDown empty them. A test then makes an owner, gives a visual its source, and
 * passes a drawing callback to Draw, whose pixels go to CountLit.
 */
#include "tests/engine/cutscene/video_vis_test_support.h"

#include <filesystem>

#include "engine/anim/bones/biped_animation_set.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/part2d/part2d_cache.h"
#include "engine/anim/vfx/softbody/sfx_softbody_cache.h"
#include "engine/core/math/random.h"
#include "engine/core/script/state_cache.h"
#include "engine/graphics/video/theora_stream.h"
#include "engine/graphics/window/screen_values.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/fixture_files.h"

namespace videovistest {

namespace {

// Minimum and maximum are equal for lifespan, size and speed, so chance has no say in them: each
// dot stays where it was born and lives 0.3 s, which is six updates of 0.05 s.
constexpr const char* kPuff = R"(Part2D = {
    { Image = "framework/error.png", MaxC = 40, GenRate = 0.02, Lifespan = { 0.3, 0.3 },
      SizeFromMin = { 0.05, 0.05 }, SizeFromMax = { 0.05, 0.05 },
      SizeToMin = { 0.05, 0.05 }, SizeToMax = { 0.05, 0.05 },
      MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 }, Color = { { 1, 1, 1, 1 } } },
}
System = { SrcWidth = 64, SrcHeight = 64 }
)";

}  // namespace

std::unique_ptr<cutscene::VidObjBase> MakeOwner(const math::Vec2& position, const math::Vec2& scale) {
    auto owner = std::make_unique<cutscene::VidObjBase>(nullptr, "");
    owner->SetPosition(position);
    owner->SetScale(scale);
    owner->SetVisible(true);
    return owner;
}

void VideoVisGlTest::SetUp() {
    ImagesGlTest::SetUp();
    graphics::SetContentScale(1.0f, 1.0f);
    // A fixed seed gives every run the same random sequence.
    math::Random::Instance().Seed(7u);
    script::StateCache::Instance().SetEnabled(false);
    ASSERT_TRUE(testsupport::CopyFixtures("anim", Folder().Path(), {"anim", "effects/banner.sbd", "effects/banner.png"}));
    bones::BipedAnimationSet::Instance().Clear();
    bones::BipedAnimationSet::Instance().LoadOrBuild("anim/mega.pak");
    vfx::SFXSoftbodyCache::Instance().Clear();
    part2d::Part2DCache::Instance().Clear();
    WriteFile("effects/puff.p2d", kPuff);

    WritePicture("vanim/blue.png", imagestest::Solid(8, 8, dx9test::kBlue));
    WriteFile("vanim/slide.va1",
              vanimtest::ToVa1({vanimtest::MovingSquare("box", "vanim/blue.png", 0.0f, 0.0f, 0.0f, 4.0f, 10, 1.0f, 0.0f)}));
    bones::VAnimCache::Instance().Clear();
    ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));
    graphics::TheoraStream::ResetRegistry();
}

void VideoVisGlTest::TearDown() {
    // The clips and caches are emptied before the base class tears down, while the renderer it
    // provides is still there.
    graphics::TheoraStream::ShutdownManager();
    graphics::TheoraStream::ResetRegistry();
    part2d::Part2DCache::Instance().Clear();
    bones::VAnimCache::Instance().Clear();
    vfx::SFXSoftbodyCache::Instance().Clear();
    bones::BipedAnimationSet::Instance().Clear();
    ImagesGlTest::TearDown();
}

// The pixels are read back only after the scene has ended. The callback should only draw, since
// the scene is already open and cleared when it runs.
std::vector<uint32_t> VideoVisGlTest::Draw(const std::function<void()>& draw) {
    EXPECT_TRUE(Renderer().BeginScene());
    Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    draw();
    Renderer().EndScene();
    return ReadBack();
}

// The box must lie within the screen, as the coordinates are not checked here. An empty box counts
// 0.
int VideoVisGlTest::CountLit(const std::vector<uint32_t>& pixels, uint32_t left, uint32_t top, uint32_t right,
                             uint32_t bottom) const {
    int count = 0;
    for (uint32_t y = top; y < bottom; ++y) {
        for (uint32_t x = left; x < right; ++x) count += dx9test::ColourNear(PixelAt(pixels, x, y), dx9test::kBlack, 8) ? 0 : 1;
    }
    return count;
}

void VideoVisGlTest::WriteClip(const std::string& name, const clipgen::Recipe& recipe, const std::string& extension) {
    // Creating a folder that already exists is no error, so a test can write several clips.
    std::filesystem::create_directories(Folder().File("video"));
    std::string error;
    EXPECT_TRUE(clipgen::WriteClip(Folder().File("video/" + name + "." + extension), recipe, error)) << error;
}

}  // namespace videovistest
