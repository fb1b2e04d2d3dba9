// The figure player on the recording renderer (1000 x 500 logical screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/bones/vanim_instance.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/images/image.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/engine/anim/bones/vanim_test_support.h"

namespace vanim_instance_test {

using bones::VAnimInstance;
using testsupport::RecordingGraphics;
using vanimtest::FigureTest;
using vanimtest::Object;

constexpr float kFrameTime = 1.0f / 29.0f;  // what a pack built from sources plays at
// Float rounding of vertex pixels, and the turn's degree factor 0.01745 (a little under
// pi / 180: a quarter turn leaves a few hundredths of a pixel here).
constexpr float kPixelSlack = 0.05f;

// Drives one figure against a renderer that records its calls. Tests call Start to write, load and
// place an animation, then change the figure and read what a rendering recorded. The pictures are
// registered up front, and an image name without a picture stays pending.
class VAnimInstanceTest : public FigureTest {
protected:
    void SetUp() override {
        FigureTest::SetUp();
        for (const char* name : {"body.png", "head.png", "arm.png", "glow.png"}) Gfx().AddPicture(name, 16, 16);
    }

    // Writes one animation, builds the cache and starts an instance on it at the screen's
    // centre.
    void Start(const std::vector<Object>& objects) {
        WriteSource("fig", objects);
        LoadCache();
        // ASSERT leaves only this helper, not the test that called it, so a test goes on after a
        // failed start.
        ASSERT_TRUE(figure->SetAnimation("fig"));
        // Half of each axis is pixel (500, 250), the origin from which the expected boxes are
        // measured.
        figure->SetPosition({0.5f, 0.5f});
    }
    // Clears the record first, so the list holds the draws of a single rendering. It is a
    // reference into the recorder: read it before drawing again.
    const std::vector<RecordingGraphics::Draw>& Draw() {
        Gfx().ClearRecord();
        figure->Render({0.0f, 0.0f}, 1.0f);
        return Gfx().Draws();
    }
    // The pixel box of the only draw.
    RecordingGraphics::Box OnlyBox() {
        const auto& draws = Draw();
        EXPECT_EQ(draws.size(), 1u);
        // The empty box keeps a test that drew nothing from indexing an empty list after the
        // failed expectation.
        return draws.empty() ? RecordingGraphics::Box{0, 0, 0, 0} : draws[0].Bounds();
    }
    static std::string TextureOf(const RecordingGraphics::Draw& draw) {
        // A draw without a texture appears as an empty name, so it still takes its place in the
        // lists compared below.
        return draw.texture0 ? draw.texture0->GetName() : "";
    }
    std::vector<std::string> DrawnTextures() {
        std::vector<std::string> names;
        for (const auto& draw : Draw()) names.push_back(TextureOf(draw));
        return names;
    }

    void TearDown() override {
        figure.reset();  // gives its animation back before the cache is emptied
        FigureTest::TearDown();
    }

    // Held by pointer so that TearDown can destroy it early; a plain member would live until after
    // TearDown and give its animation back to a cache already emptied.
    std::unique_ptr<VAnimInstance> figure = std::make_unique<VAnimInstance>();
};

void ExpectBox(const RecordingGraphics::Box& box, float left, float top, float right, float bottom) {
    EXPECT_NEAR(box.left, left, kPixelSlack);
    EXPECT_NEAR(box.top, top, kPixelSlack);
    EXPECT_NEAR(box.right, right, kPixelSlack);
    EXPECT_NEAR(box.bottom, bottom, kPixelSlack);
}

// A 20-pixel square authored 100 pixels right of the origin, placed at the screen's centre
// (500, 250) under each transform.
TEST_F(VAnimInstanceTest, VerticesFollowTheTransform) {
    Start({vanimtest::Square("body", "body.png", 0.0f, 100.0f, 0.0f, 10.0f)});
    struct Case {
        const char* what;
        bool xFacing;
        float rotation;
        math::Vec2 scale;
        math::Vec2 offset;
        float zoom;
        float left, top, right, bottom;
    };
    // Scaling acts on distance and size alike: x 100 doubles to 200 and the half size to 20,
    // giving 680 to 720, while y halves to 245 to 255. The view offset is taken off before the
    // zoom: the centre at (600, 250) less (100, 125) is (500, 125), and doubled it is (1000, 250)
    // with a half size of 20.
    const Case cases[] = {
        {"mirrored by default: drawn left of the origin", false, 0, {1, 1}, {0, 0}, 1, 390, 240, 410, 260},
        {"x-facing: drawn right of it", true, 0, {1, 1}, {0, 0}, 1, 590, 240, 610, 260},
        {"scaled", true, 0, {2, 0.5f}, {0, 0}, 1, 680, 245, 720, 255},
        // A quarter turn keeps the square square and its distance 100 pixels on the
        // 2:1 screen: the rotation is aspect-corrected.
        {"quarter turn", true, 90, {1, 1}, {0, 0}, 1, 490, 340, 510, 360},
        {"quarter turn mirrored", false, 90, {1, 1}, {0, 0}, 1, 490, 340, 510, 360},
        {"view offset and zoom", true, 0, {1, 1}, {0.1f, 0.25f}, 2, 980, 230, 1020, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The figure is shared by all cases, so each one sets every property that another may have
        // changed.
        figure->SetXFacing(c.xFacing);
        figure->SetRotation(c.rotation);
        figure->SetScale(c.scale);
        Gfx().ClearRecord();
        figure->Render(c.offset, c.zoom);
        ASSERT_EQ(Gfx().Draws().size(), 1u);
        ExpectBox(Gfx().Draws()[0].Bounds(), c.left, c.top, c.right, c.bottom);
    }
}

TEST_F(VAnimInstanceTest, ContentScaleShrinksBoundsButNotTheDrawing) {
    // Has to come before Start, because the scale enters the stored positions when the animation
    // is first requested.
    graphics::SetContentScale(0.5f, 0.8f);
    Start({vanimtest::Square("body", "body.png", 0.0f, 100.0f, 0.0f, 10.0f)});
    figure->SetXFacing(true);
    // Stored positions are scaled by the content scale into screen units...
    const bones::VAnimObject& data = figure->GetAnimation()->objects[0];
    // The square spans x 90 to 110, so its left bound is 0.5 * 90 / 1000 = 0.045; its lower bound
    // is 0.8 * 10 / 500 = 0.016.
    EXPECT_NEAR(data.boundsMin.x, 0.5f * 90.0f / 1000.0f, kPixelSlack / 1000.0f);
    EXPECT_NEAR(data.boundsMax.y, 0.8f * 10.0f / 500.0f, kPixelSlack / 500.0f);
    // ...and the transform takes it out again, so the drawing keeps its pixels while the
    // rendered boxes are reported in the unscaled units.
    ExpectBox(OnlyBox(), 590, 240, 610, 260);
    math::Vec2 min, max;
    figure->GetRenderBounds(min, max);
    // The left edge at pixel 590 is 0.59 of the screen, reported as 0.59 / 0.5 = 1.18; the bottom
    // at 260 is 0.52, reported as 0.65. The tolerance is divided too, since the error grows with
    // the value.
    EXPECT_NEAR(min.x, 0.59f / 0.5f, kPixelSlack / 1000.0f / 0.5f);
    EXPECT_NEAR(max.y, 0.52f / 0.8f, kPixelSlack / 500.0f / 0.8f);
}

TEST_F(VAnimInstanceTest, UpdateLoopsClampsAndStops) {
    Start({vanimtest::MovingSquare("body", "body.png", 0.0f, 0.0f, 0.0f, 10.0f, 3, 10.0f, 0.0f)});
    // Each frame lasts a full frame time, the last one included, so three frames play for three
    // frame times and not for two intervals.
    const float duration = 3 * kFrameTime;
    ASSERT_FLOAT_EQ(figure->GetDuration(), duration);
    struct Case {
        const char* what;
        bool loop;
        float speed;
        float start;  // advanced first
        float dt;
        bool result;
        float time;
    };
    // Update answers false once a step passes either end. Looping takes off one duration at most:
    // 0.5 + 0.7 = 1.2 durations becomes 0.2, while 2.5 becomes 1.5 and is then held at the end.
    // Going backwards, 0.2 - 0.5 falls below zero and is held at 0 even when looping. Landing
    // exactly on the end still counts as inside.
    const Case cases[] = {
        {"inside", true, 1, 0, 0.5f * duration, true, 0.5f * duration},
        {"loop wraps once", true, 1, 0.5f * duration, 0.7f * duration, false, 0.2f * duration},
        {"loop wraps a long step only once", true, 1, 0, 2.5f * duration, false, duration},
        {"clamp stops at the end", false, 1, 0.5f * duration, 0.7f * duration, false, duration},
        {"exactly the end is inside", false, 1, 0, duration, true, duration},
        {"backwards looping stops at 0", true, -1, 0.2f * duration, 0.5f * duration, false, 0},
        {"backwards clamped stops at 0", false, -1, 0.2f * duration, 0.5f * duration, false, 0},
        {"half speed", true, 0.5f, 0, 0.5f * duration, true, 0.25f * duration},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting the same animation again rewinds it, so every case starts from time 0.
        ASSERT_TRUE(figure->SetAnimation("fig"));
        figure->SetLooping(c.loop);
        // Advanced before the case's speed is set, so the start time is reached at normal speed.
        figure->Update(c.start);
        figure->SetSpeed(c.speed);
        EXPECT_EQ(figure->Update(c.dt), c.result);
        EXPECT_NEAR(figure->GetTime(), c.time, 1e-5f);
        // The last step is the requested one times the speed, even where the time was held at an
        // end and moved by less.
        EXPECT_FLOAT_EQ(figure->GetLastStep(), c.speed * c.dt);
        // Back to normal speed for the next case's starting advance.
        figure->SetSpeed(1.0f);
    }
}

TEST_F(VAnimInstanceTest, FrameChangesAtWholeFrameTimesAndClampedEndShowsLastFrame) {
    // Frame f is centred at x = 100 f pixels; mirrored, it is drawn at 500 - 100 f.
    Start({vanimtest::MovingSquare("body", "body.png", 0.0f, 0.0f, 0.0f, 10.0f, 3, 100.0f, 0.0f)});
    figure->SetLooping(false);
    // Draws anew on each call, so the value belongs to the figure's current time.
    const auto centre = [&] {
        const RecordingGraphics::Box box = OnlyBox();
        return (box.left + box.right) / 2;
    };
    EXPECT_NEAR(centre(), 500.0f, kPixelSlack);
    figure->Update(0.99f * kFrameTime);
    EXPECT_NEAR(centre(), 500.0f, kPixelSlack);
    // Brings the time to 1.01 frame times, just past the border to frame 1. Without interpolation
    // the square jumps the whole 100 pixels there and has not moved before.
    figure->Update(0.02f * kFrameTime);
    EXPECT_NEAR(centre(), 400.0f, kPixelSlack);
    // The held time equals three frame times, which divides to index 3, one past the last frame;
    // the drawing has to stay on frame 2.
    EXPECT_FALSE(figure->Update(10.0f));
    EXPECT_FLOAT_EQ(figure->GetTime(), figure->GetDuration());
    EXPECT_NEAR(centre(), 300.0f, kPixelSlack) << "the last frame, not frame 0";
    // A clamped animation has no frame after its last one, so interpolating must not pull the
    // square back towards frame 0.
    figure->SetInterpolating(true);
    EXPECT_NEAR(centre(), 300.0f, kPixelSlack);
}

TEST_F(VAnimInstanceTest, InterpolationStaysInsideTheFrameArrayForTextures) {
    Object body = vanimtest::MovingSquare("body", "body.png", 0.0f, 0.0f, 0.0f, 10.0f, 2, 100.0f, 0.0f);
    // Shifting u in frame 1 alone makes the drawn u show which frames were mixed: 0 for frame 0,
    // 0.5 for frame 1 and 0.25 half way between.
    for (auto& vertex : body.frames[1].vertices) vertex.u += 0.5f;
    Start({body});
    figure->SetInterpolating(true);
    figure->SetXFacing(true);
    struct Case {
        const char* what;
        bool loop;
        float time;
        float centre;
        float u0;  // u of the first vertex
    };
    // The square's centre is at 500 in frame 0 and 600 in frame 1. At 1.5 frame times, looping
    // gives the midpoint 550 as it heads back to frame 0, whereas clamping holds 600; u stays at
    // 0.5 in both.
    const Case cases[] = {
        {"half way to frame 1", true, 0.5f * kFrameTime, 550, 0.25f},
        // From the last frame the positions move towards frame 0, the texture does not.
        {"last frame, looping", true, 1.5f * kFrameTime, 550, 0.5f},
        {"last frame, clamped", false, 1.5f * kFrameTime, 600, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(figure->SetAnimation("fig"));
        figure->SetLooping(c.loop);
        figure->Update(c.time);
        const auto& draws = Draw();
        ASSERT_EQ(draws.size(), 1u);
        const RecordingGraphics::Box box = draws[0].Bounds();
        EXPECT_NEAR((box.left + box.right) / 2, c.centre, kPixelSlack);
        EXPECT_NEAR(draws[0].vertices[0].u, c.u0, 1e-3f);
    }
}

// Three squares share one centre with half sizes 30, 20 and 10, so that drawing order and box size
// decide each hit.
TEST_F(VAnimInstanceTest, SortOrderDrawingAndLookups) {
    Object arm = vanimtest::MovingSquare("arm", "arm.png", 2.0f, 0.0f, 0.0f, 30.0f, 2, 0.0f, 0.0f);
    // The sort value belongs to the frame, so the arm moves from last to first place during
    // playback.
    arm.frames[1].sort = -1.0f;
    Start({arm, vanimtest::MovingSquare("body", "body.png", 0.0f, 0.0f, 0.0f, 20.0f, 2, 0.0f, 0.0f),
           vanimtest::MovingSquare("head", "head.png", 0.0f, 0.0f, 0.0f, 10.0f, 2, 0.0f, 0.0f)});
    // Equal sort values keep their authored order; the arm comes last in frame 0...
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"body.png", "head.png", "arm.png"}));
    // GetObject counts in drawing order: the arm was authored first but is found at index 2 after
    // frame 0 was drawn. The lookup by name ignores case.
    EXPECT_EQ(figure->FindObject(names::HashedNameKey("ARM")), figure->GetObject(2));
    EXPECT_EQ(figure->FindObject(names::HashedNameKey("leg")), nullptr);
    // ...and first in frame 1.
    figure->Update(kFrameTime);
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"arm.png", "body.png", "head.png"}));

    // The three boxes overlap at the centre: the first drawn answers; edges count.
    VAnimInstance::ObjectData* hit = figure->HitTestObject({0.5f, 0.5f});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetData()->name.name, "arm");
    // One frame time plus 1.5 is 2.5; taking off the duration of two leaves 0.5, inside frame 0.
    figure->Update(1.5f * kFrameTime);  // wraps to frame 0
    // Drawing again brings the order and the rendered boxes to frame 0 before the hits are tested.
    Draw();
    VAnimInstance::ObjectData* body = figure->FindObject(names::HashedNameKey("body"));
    EXPECT_EQ(figure->HitTestObject({0.5f, 0.5f}), body);
    // The body's corner also lies within the larger arm, but the body comes earlier in the order
    // and its edge belongs to it.
    EXPECT_EQ(figure->HitTestObject(body->GetRenderedMax()), body);
    // 25 pixels from the centre is outside the head's 10 and the body's 20 but inside the arm's
    // 30.
    EXPECT_EQ(figure->HitTestObject({0.5f + 25.0f / 1000.0f, 0.5f})->GetData()->name.name, "arm");
    EXPECT_EQ(figure->HitTestObject({0.9f, 0.9f}), nullptr);
}

// The glow blends additively without being told to and the body does not. A switch on the figure
// adds the body as well, and turning it off again leaves the glow additive. An object is skipped
// whether its frame or its own setting hides it.
TEST_F(VAnimInstanceTest, AdditiveObjectsAndVisibility) {
    Object hidden = vanimtest::Square("hidden", "body.png", 1.0f, 0.0f, 0.0f, 5.0f);
    hidden.frames[0].visible = false;
    Start({vanimtest::Square("body", "body.png", 0.0f, 0.0f, 0.0f, 10.0f),
           vanimtest::Square("_glow", "glow.png", 2.0f, 0.0f, 0.0f, 10.0f), hidden});
    const std::string additiveOn = "SetRenderState(7, 3)";  // destination blend: one
    const auto blendCalls = [&] {
        Gfx().ClearRecord();
        figure->Render({0, 0}, 1);
        int additive = 0;
        // Each matching call adds one, so the sum is the number of times additive blending was
        // switched on during one rendering.
        for (const std::string& call : Gfx().Calls()) additive += call == additiveOn;
        return additive;
    };
    VAnimInstance::ObjectData* body = figure->FindObject(names::HashedNameKey("body"));
    VAnimInstance::ObjectData* glow = figure->FindObject(names::HashedNameKey("_glow"));
    VAnimInstance::ObjectData* shy = figure->FindObject(names::HashedNameKey("hidden"));
    EXPECT_EQ(blendCalls(), 1);
    EXPECT_TRUE(glow->IsAdditive());
    EXPECT_FALSE(body->IsAdditive());
    EXPECT_EQ(Gfx().Draws().size(), 2u);
    EXPECT_FALSE(shy->IsDrawn());
    figure->SetAdditive(true);
    EXPECT_EQ(blendCalls(), 2);
    body->SetVisible(false);
    figure->SetAdditive(false);
    EXPECT_EQ(blendCalls(), 1);
    EXPECT_EQ(Gfx().Draws().size(), 1u);
    EXPECT_FALSE(body->IsDrawn());
    EXPECT_TRUE(glow->IsDrawn());
}

// Notes where in the renderer's call list its Begin and End came.
class MarkingShader : public graphics::Shader {
public:
    // Keeps a reference, so the recorder has to outlive the shader.
    explicit MarkingShader(const RecordingGraphics& graphics) : m_graphics(graphics) {}
    bool IsValid() const override { return true; }
    bool SetParameter(const std::string&, int32_t) override { return true; }
    bool SetParameter(const std::string&, const math::Vec4&) override { return true; }
    bool SetParameter(const std::string&, const math::Vec2&) override { return true; }
    bool SetParameter(const std::string&, float) override { return true; }
    // The number of calls recorded so far is the index the next call will get, so a mark can be
    // compared directly with a draw's place in the list.
    void Begin() override { marks.push_back("Begin@" + std::to_string(m_graphics.Calls().size())); }
    void End() override { marks.push_back("End@" + std::to_string(m_graphics.Calls().size())); }
    std::unique_ptr<graphics::Shader> Clone() const override { return nullptr; }

    std::vector<std::string> marks;

private:
    const RecordingGraphics& m_graphics;
};

TEST_F(VAnimInstanceTest, ObjectShaderBracketsOnlyItsOwnDraw) {
    Start({vanimtest::Square("body", "body.png", 0.0f, 0.0f, 0.0f, 10.0f),
           vanimtest::Square("head", "head.png", 1.0f, 0.0f, 0.0f, 5.0f)});
    MarkingShader shader(Gfx());
    figure->FindObject(names::HashedNameKey("head"))->SetShader(&shader);
    Draw();
    std::vector<size_t> draws;
    for (size_t i = 0; i < Gfx().Calls().size(); ++i) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test whatever arguments follow the call's name.
        if (Gfx().Calls()[i].rfind("DrawIndexVertex2D", 0) == 0) draws.push_back(i);
    }
    // Begin has to carry the index of the second draw and End the one after it, so no renderer
    // call may come between the shader's two calls except the draw itself.
    ASSERT_EQ(draws.size(), 2u);
    // The head is drawn second: its shader begins after the body's draw and ends after its own.
    EXPECT_EQ(shader.marks, (std::vector<std::string>{"Begin@" + std::to_string(draws[1]),
                                                      "End@" + std::to_string(draws[1] + 1)}));
}

// Checks which image name wins: an override comes before the object's suffix, and that comes
// before the figure's suffix.
TEST_F(VAnimInstanceTest, ImageNamesSuffixesOverridesAndPendingImages) {
    Gfx().AddPicture("pics/plain.png", 8, 8);
    Gfx().AddPicture("pics/red.png", 8, 8);
    Gfx().AddPicture("pics/blue.png", 8, 8);
    Gfx().AddPicture("pics/other.png", 8, 8);
    // A suffix is appended to the object's image name before the sprite is looked up, so "skin"
    // with "_red" finds the entry "skin_red" and its picture.
    WriteFile("set.lua", R"(Sprites = {
        { Name = "skin", ImageFile = "pics/plain.png", SpriteC = 1 },
        { Name = "skin_red", ImageFile = "pics/red.png", SpriteC = 1 },
        { Name = "skin_blue", ImageFile = "pics/blue.png", SpriteC = 1 },
        { Name = "other", ImageFile = "pics/other.png", SpriteC = 1 } })");
    ui::SpriteSet::GetInstance().AddSet("set.lua", false);
    // The second object's picture is registered nowhere, so it is never drawn and remains the one
    // pending image.
    Start({vanimtest::Square("skin", "skin", 0.0f, 0.0f, 0.0f, 10.0f),
           vanimtest::Square("missing", "missing.png", 1.0f, 0.0f, 0.0f, 10.0f)});
    VAnimInstance::ObjectData* skin = figure->FindObject(names::HashedNameKey("skin"));
    ASSERT_NE(skin, nullptr);

    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"pics/plain.png"}));
    EXPECT_EQ(figure->GetPendingImageCount(), 1);
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"pics/plain.png"}));
    EXPECT_EQ(figure->GetPendingImageCount(), 1) << "counted again on every drawing";

    figure->SetTextureSuffix("_red");
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"pics/red.png"}));
    skin->SetTextureSuffix("_blue");
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"pics/blue.png"}));
    // The override is used as it stands: the suffix set above is not added, or the lookup would
    // ask for "other_blue". The suffix is kept and applies again once the override is gone.
    skin->SetOverrideImage("other");
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"pics/other.png"}));
    EXPECT_EQ(skin->GetLoadedImage(), "other");
    skin->SetOverrideImage("");
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"pics/blue.png"}));

    // Unloaded sprites come back on the next drawing.
    figure->UnloadSprites();
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"pics/blue.png"}));
}

// Texture coordinates from 0 to 1 must span the one cell a sprite shows, not the whole sheet, and
// a negative v must be brought back by a whole cell height.
TEST_F(VAnimInstanceTest, AtlasFramesMapTextureCoordinatesIntoTheirWindow) {
    Gfx().AddPicture("pics/sheet.png", 64, 64);
    WriteFile("set.lua", R"(Sprites = {
        { Name = "sheet", ImageFile = "pics/sheet.png", SpriteC = 4, GridU = 2, GridV = 2 } })");
    ui::SpriteSet::GetInstance().AddSet("set.lua", false);
    Object upper = vanimtest::Square("upper", "sheet", 0.0f, 0.0f, 0.0f, 10.0f);
    upper.frames[0].vertices[0].v = -0.25f;  // one negative v shifts the whole object
    Start({vanimtest::Square("plain", "sheet", 0.0f, 0.0f, 0.0f, 10.0f), upper});

    // The expected window is read from a UI sprite showing the same sheet, so the test follows the
    // sprite code's choice of cell instead of repeating its arithmetic.
    ui::UISprite reference;
    reference.SetImageUV("sheet", {0, 0}, {1, 1}, false);
    reference.Tick(0.0f);
    const math::Vec2 uv1 = reference.GetUV1();
    const math::Vec2 size(reference.GetUV2().x - uv1.x, reference.GetUV2().y - uv1.y);
    ASSERT_LT(size.x, 1.0f) << "the sheet shows one cell of its grid";

    const auto& draws = Draw();
    ASSERT_EQ(draws.size(), 2u);
    // Vertex 2 has uv (1, 1), vertex 0 (0, 0) or (0, -0.25).
    EXPECT_NEAR(draws[0].vertices[2].u, uv1.x + size.x, 1e-4f);
    EXPECT_NEAR(draws[0].vertices[2].v, uv1.y + size.y, 1e-4f);
    // The shift adds one to every v of the object: -0.25 becomes 0.75, and the 1 of vertex 2
    // becomes 2, which lies past the cell's lower edge.
    EXPECT_NEAR(draws[1].vertices[0].v, uv1.y - 0.25f * size.y + size.y, 1e-3f);
    EXPECT_NEAR(draws[1].vertices[2].v, uv1.y + 2.0f * size.y, 1e-4f);
}

// Covers two ways of having nothing to play: a figure whose animation was not found, and an
// animation that loads but has no frames. Queries must answer with zero, null or false in the
// first case.
TEST_F(VAnimInstanceTest, UnplayableAndMissingAnimationsDrawNothing) {
    VAnimInstance none;
    EXPECT_FALSE(none.SetAnimation("nothing"));
    EXPECT_FALSE(none.Update(0.5f));
    EXPECT_EQ(none.GetTime(), 0.0f);
    EXPECT_EQ(none.GetDuration(), 0.0f);
    EXPECT_EQ(none.FindObject(names::HashedNameKey("body")), nullptr);
    EXPECT_EQ(none.HitTestObject({0.5f, 0.5f}), nullptr);

    // An animation whose objects have no frames has no frame to show.
    Object empty = vanimtest::Square("body", "body.png", 0.0f, 0.0f, 0.0f, 10.0f);
    empty.frames.clear();
    // Stated by hand, as no frame is left whose vertices could show the count.
    empty.vertexCount = 4;
    Start({empty});
    // Start succeeded, so the animation itself is accepted; only its frame count of zero keeps
    // Update from playing and Render from drawing.
    EXPECT_EQ(figure->GetAnimation()->frameCount, 0);
    EXPECT_FALSE(figure->Update(0.01f));
    EXPECT_TRUE(Draw().empty());
}

// The animation runs as long as its longest object, so the one-frame head has to vanish after its
// frame instead of holding it or reading past its array.
TEST_F(VAnimInstanceTest, ShorterObjectsShowNothingBeyondTheirFrames) {
    Start({vanimtest::MovingSquare("body", "body.png", 0.0f, 0.0f, 0.0f, 10.0f, 3, 1.0f, 0.0f),
           vanimtest::Square("head", "head.png", 1.0f, 0.0f, 0.0f, 5.0f)});
    figure->SetInterpolating(true);
    EXPECT_EQ(Draw().size(), 2u);
    // One and a half frame times is frame 1: the body blends frames 1 and 2, while the head has
    // only frame 0.
    figure->Update(1.5f * kFrameTime);
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"body.png"}));
}

// Each figure playing an animation holds one use of it, given back when the figure is destroyed or
// told to play something else.
TEST_F(VAnimInstanceTest, UseCountsFollowThePlayers) {
    Start({vanimtest::Square("body", "body.png", 0.0f, 0.0f, 0.0f, 10.0f)});
    // This pointer is still read after the count reaches 0, so the cache has to keep unused data
    // instead of freeing it at once.
    const bones::VAnimData* data = figure->GetAnimation();
    EXPECT_EQ(data->useCount, 1);
    {
        VAnimInstance other;
        ASSERT_TRUE(other.SetAnimation("FIG"));
        EXPECT_EQ(other.GetAnimation(), data);
        EXPECT_EQ(data->useCount, 2);
    }
    EXPECT_EQ(data->useCount, 1);
    // A failed request still lets go of the current animation, so the figure ends up with no
    // objects and the count drops to 0.
    EXPECT_FALSE(figure->SetAnimation("unknown"));
    EXPECT_EQ(data->useCount, 0);
    EXPECT_EQ(figure->GetObjectCount(), 0);
}

}  // namespace vanim_instance_test
