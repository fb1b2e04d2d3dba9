// Decorations on the recording renderer (1000 x 500 screen) over a 5 x 5 stand-in level (tiles
// 0.05 x 0.04 from (0.1, 0.2)): the visuals standing on the anchor, the highlight pass, the
// glow's two drawings and its timer, the shadow rule, the clip paused with the level, the
// cutscene video, the hit test, the colour, the debug label and the factory keyword.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/vfx/system/video_source.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font_manager.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/wvh/recording_shader.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/deco/wvh_deco_clip.h"
#include "wvh/objects/developer/wvh_debug_flags.h"
#include "wvh/objects/wvh_util.h"

namespace {

using testsupport::RecordingGraphics;
using wvh::WVHDeco;

// A clip that records what the decoration asks of it.
class RecordingClip : public wvh::WVHDecoClip {
public:
    explicit RecordingClip(std::vector<std::string>* log) : m_log(log) {}
    void SetPaused(bool paused) override {
        m_log->push_back(paused ? "paused" : "playing");
        isPaused = paused;
    }
    bool WaitForFirstFrame(int32_t polls, int32_t millis) override {
        m_log->push_back("wait " + std::to_string(polls) + "x" + std::to_string(millis));
        return true;
    }
    void SetLoop(bool on) override { m_log->push_back(on ? "loop" : "once"); }
    void Tick() override { m_log->push_back("tick"); }
    void Bind(uint32_t) override { m_log->push_back("bind"); }
    math::Vec2 GetNormalizedSize() const override { return {0.04f, 0.08f}; }
    math::Vec2 GetUsedExtent() const override { return {0.75f, 0.5f}; }
    bool isPaused = false;

private:
    std::vector<std::string>* m_log;
};

// A cutscene video source with one video, "show".
class OneVideoSource : public vfx::VideoSource {
public:
    class Video : public vfx::EffectVideo {
    public:
        void Tick(float dt, bool) override { played += dt; }
        void Render(const math::Vec2&, float) override { ++renders; }
        float played = 0.0f;
        int renders = 0;
    };
    vfx::EffectVideo* GetVideo(const std::string& name) override {
        if (name != "show") return nullptr;
        ++out;
        return &video;
    }
    void ReleaseVideo(vfx::EffectVideo* given) override { out -= given == &video ? 1 : 0; }
    void PreloadVideo(const std::string&) override {}
    Video video;
    int out = 0;
};

class DecoTest : public vanimtest::FigureTest {
protected:
    void SetUp() override {
        FigureTest::SetUp();
        wvh::WVHUtil::ReleaseOutlineShader();  // taken from this test's renderer
        Gfx().AddPicture("plant.png", 40, 20);
        Gfx().AddPicture("bloom.png", 60, 30);
        Gfx().AddPicture("shade.png", 40, 10);
        Gfx().AddPicture("lamp.png", 16, 16);
        // The lamp: a post standing above the origin and an additive flame over it.
        WriteSource("lamp", {vanimtest::Square("post", "lamp.png", 0.0f, 0.0f, -60.0f, 10.0f),
                             vanimtest::Square("_flame", "lamp.png", 1.0f, 0.0f, -80.0f, 4.0f)});
        LoadCache();
        WriteFile(
            "infos/decos.lua",
            "Decos = {\n"
            "  { Name = 'Plant', Sprite = 'plant.png', ShadowSprite = 'shade.png', Scale = 0.5, SortOffset = 0.5 },\n"
            "  { Name = 'Lamp', VAnim = 'lamp' },\n"
            "  { Name = 'Both', Sprite = 'plant.png', VAnim = 'lamp' },\n"
            "  { Name = 'Flipped', Sprite = 'plant.png', IsFlipped = true },\n"
            "  { Name = 'ShadeOnly', ShadowSprite = 'shade.png' },\n"
            "  { Name = 'Clip', OGV = 'clip' },\n"
            "  { Name = 'Show', Cutscene = 'show' },\n"
            "  { Name = 'Lost', Sprite = 'plant.png', VAnim = 'nowhere', OGV = 'gone', Cutscene = 'gone' },\n"
            "}\n");
        wvh::WVHDecoData::Instance().Load();
        const std::string layout =
            WriteFile("layout.lua",
                      "Layout = { OriginX = 0.1, OriginY = 0.2, TileWidth = 0.05, TileHeight = 0.04, "
                      "Tiles = \"11111|11111|11111|11111|11111\" }");
        ASSERT_TRUE(level.LoadLayout(layout));
    }
    void TearDown() override {
        wvh::SetDecoClipMaker(nullptr);
        vfx::SetVideoSource(nullptr);
        wvh::WVHUtil::ReleaseOutlineShader();
        FigureTest::TearDown();
    }

    // An initialised decoration at tile (2, 2): its anchor is (0.225, 0.32), pixel (225, 160).
    std::unique_ptr<WVHDeco> Make(const std::string& name) {
        auto deco = std::make_unique<WVHDeco>(&level);
        deco->SetTypeName("DECO");
        deco->SetTilePosition(2, 2);
        EXPECT_TRUE(deco->Init(name)) << name;
        return deco;
    }

    // The draws of one Render at zoom 1.
    const std::vector<RecordingGraphics::Draw>& Drawn(WVHDeco& deco) {
        Gfx().ClearRecord();
        deco.Render({0.0f, 0.0f}, 1.0f);
        return Gfx().Draws();
    }

    static void ExpectBox(const RecordingGraphics::Draw& draw, float left, float top, float right, float bottom) {
        const RecordingGraphics::Box box = draw.Bounds();
        EXPECT_NEAR(box.left, left, 0.6f);
        EXPECT_NEAR(box.top, top, 0.6f);
        EXPECT_NEAR(box.right, right, 0.6f);
        EXPECT_NEAR(box.bottom, bottom, 0.6f);
    }

    static uint32_t ColourOf(const RecordingGraphics::Draw& draw) {
        return draw.vertices.empty() ? 0u : draw.vertices.front().colour;
    }

    testsupport::StandInLevel level;
};

const std::vector<std::string> kHighlightStage = {"SetTexStage(0, 4, 1)", "SetTexStage(0, 0, 9)",
                                                  "SetTexStage(0, 1, 7)", "SetTexStage(0, 5, 3)",
                                                  "SetTexStage(0, 2, 9)"};
const std::vector<std::string> kRestoredStage = {"SetTexStage(0, 4, 0)", "SetTexStage(0, 0, 9)",
                                                 "SetTexStage(0, 1, 8)", "SetTexStage(0, 5, 0)",
                                                 "SetTexStage(0, 2, 9)", "SetTexStage(0, 3, 8)"};

// The texture-stage calls of the record, in order.
std::vector<std::string> StageCallTexts(const RecordingGraphics& gfx) {
    std::vector<std::string> out;
    for (const std::string& call : gfx.Calls()) {
        if (call.rfind("SetTexStage", 0) == 0) out.push_back(call);
    }
    return out;
}

TEST_F(DecoTest, ThePictureStandsOnTheAnchorAtTheRecordsScale) {
    auto plant = Make("Plant");
    EXPECT_EQ(plant->GetDepthBias(), 0.5f);
    EXPECT_EQ(plant->GetRememberedName(), names::HashedName("Plant"));
    // 40 x 20 pixels at half size, bottom centre on (225, 160).
    const auto& draws = Drawn(*plant);
    ASSERT_EQ(draws.size(), 1u);
    ExpectBox(draws[0], 215.0f, 150.0f, 235.0f, 160.0f);
    EXPECT_EQ(ColourOf(draws[0]), 0xFFFFFFFFu);
    // The object's box: half the picture's size at the record's scale each way.
    EXPECT_NEAR(plant->GetHitMax().x, 0.01f, 1e-6f);
    EXPECT_NEAR(plant->GetHitMin().y, -0.01f, 1e-6f);

    // At zoom 2 with the view moved, picture and anchor go through the view together.
    Gfx().ClearRecord();
    plant->Render({0.1f, 0.1f}, 2.0f);
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    ExpectBox(Gfx().Draws()[0], 230.0f, 200.0f, 270.0f, 220.0f);

    // Flipped: mirrored left to right only, frame after frame at the same place.
    auto flipped = Make("Flipped");
    for (int frame = 0; frame < 2; ++frame) {
        const auto& mirrored = Drawn(*flipped);
        ASSERT_EQ(mirrored.size(), 1u);
        ExpectBox(mirrored[0], 205.0f, 140.0f, 245.0f, 160.0f);
        EXPECT_GT(mirrored[0].vertices[0].u + mirrored[0].vertices[1].u, 1.0f);  // the left edge shows u = 1
    }
    EXPECT_EQ(flipped->GetSprite().GetUV1().x, 1.0f);
    EXPECT_EQ(flipped->GetSprite().GetUV1().y, 0.0f);
    EXPECT_EQ(flipped->GetSprite().GetUV2().x, 0.0f);
    EXPECT_EQ(flipped->GetSprite().GetUV2().y, 1.0f);
}

// Both a picture and a figure: both are drawn, the picture first; the picture decides the hit
// test, even where the figure is drawn.
TEST_F(DecoTest, PictureAndFigureAreBothDrawnAndThePictureDecidesTheHitTest) {
    auto both = Make("Both");
    ASSERT_NE(both->GetAnimation(), nullptr);
    const auto& draws = Drawn(*both);
    ASSERT_EQ(draws.size(), 3u);
    ExpectBox(draws[0], 205.0f, 140.0f, 245.0f, 160.0f);
    // The figure stands on the anchor too: its post 60 pixels up, 20 across.
    ExpectBox(draws[1], 215.0f, 90.0f, 235.0f, 110.0f);
    EXPECT_TRUE(both->GetAnimation()->GetObject(1)->IsAdditive());

    const auto screen = [](float x, float y) { return math::Vec2{x / 1000.0f, y / 500.0f}; };
    EXPECT_TRUE(both->HitTest(screen(225.0f, 150.0f)));
    EXPECT_TRUE(both->HitTest(screen(206.0f, 141.0f)));
    EXPECT_FALSE(both->HitTest(screen(225.0f, 100.0f)));  // the post, not the picture
    EXPECT_FALSE(both->HitTest(screen(250.0f, 150.0f)));

    // The figure alone: its objects decide.
    auto lamp = Make("Lamp");
    Drawn(*lamp);
    EXPECT_TRUE(lamp->HitTest(screen(225.0f, 100.0f)));
    EXPECT_FALSE(lamp->HitTest(screen(225.0f, 150.0f)));
    // Nothing that can be hit: a shadow alone.
    auto shade = Make("ShadeOnly");
    EXPECT_FALSE(shade->HitTest(screen(225.0f, 155.0f)));
}

TEST_F(DecoTest, TheHitTestTakesThePointThroughTheLevelsView) {
    level.SetView({0.1f, 0.1f}, 2.0f);
    auto plant = Make("Plant");
    plant->Render(level.GetViewOffset(), level.GetViewScale());
    // Drawn over pixels 230..270 x 200..220; the level point of a pixel is its screen point
    // halved plus the view's offset.
    const auto levelPoint = [](float px, float py) { return math::Vec2{px / 2000.0f + 0.1f, py / 1000.0f + 0.1f}; };
    EXPECT_TRUE(plant->HitTest(levelPoint(250.0f, 210.0f)));
    EXPECT_FALSE(plant->HitTest(levelPoint(250.0f, 230.0f)));
    EXPECT_FALSE(plant->HitTest(levelPoint(225.0f, 210.0f)));
}

TEST_F(DecoTest, SetImageShowsTheNewPictureWhole) {
    auto plant = Make("Plant");
    plant->SetImage("bloom.png");
    EXPECT_EQ(plant->GetSprite().GetImageName(), "bloom.png");
    const auto& draws = Drawn(*plant);
    ASSERT_EQ(draws.size(), 1u);
    // 60 x 30 at half size.
    ExpectBox(draws[0], 210.0f, 145.0f, 240.0f, 160.0f);
    // Init again: the record's picture, and the kind remembered from the first time.
    ASSERT_TRUE(plant->Init("Flipped"));
    EXPECT_EQ(plant->GetSprite().GetImageName(), "plant.png");
    EXPECT_EQ(plant->GetRememberedName(), names::HashedName("Plant"));
    EXPECT_EQ(plant->GetShadowSprite().GetImage(), nullptr);
}

TEST_F(DecoTest, HighlightedTheVisualsAreDrawnAgainInAGreyAddedPass) {
    auto both = Make("Both");
    both->SetColor(0xFF80FF80u);
    both->SetHighlighted(true);
    const auto& draws = Drawn(*both);
    // Picture, its highlight; figure (2 objects), its highlight (2 objects).
    ASSERT_EQ(draws.size(), 6u);
    const uint32_t expected[] = {0xFF80FF80u, WVHDeco::kHighlightGrey, 0xFF80FF80u,
                                 0xFF80FF80u, WVHDeco::kHighlightGrey, WVHDeco::kHighlightGrey};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(ColourOf(draws[i]), expected[i]) << i;
    std::vector<std::string> stages = kHighlightStage;
    stages.insert(stages.end(), kRestoredStage.begin(), kRestoredStage.end());
    stages.insert(stages.end(), kHighlightStage.begin(), kHighlightStage.end());
    stages.insert(stages.end(), kRestoredStage.begin(), kRestoredStage.end());
    EXPECT_EQ(StageCallTexts(Gfx()), stages);
    // Both keep the decoration's tint afterwards.
    EXPECT_EQ(both->GetSprite().GetColor(), 0xFF80FF80u);
    for (int i = 0; i < both->GetAnimation()->GetObjectCount(); ++i) {
        EXPECT_EQ(both->GetAnimation()->GetObject(i)->GetColor(), 0xFF80FF80u);
    }
}

TEST_F(DecoTest, WithoutTheShaderTheGlowIsDrawnInTheStageFallback) {
    auto plant = Make("Plant");
    plant->GetSprite().SetAdditive(true);
    plant->SetGlow(true, 0.0f);
    const auto& draws = Drawn(*plant);
    ASSERT_EQ(draws.size(), 9u);
    // Eight passes 0.008 screen units around (8 pixels across, 4 down), then the picture.
    const float steps[8][2] = {{-8, 0}, {8, 0}, {0, -4}, {0, 4}, {-8, -4}, {8, 4}, {8, -4}, {-8, 4}};
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ExpectBox(draws[i], 215.0f + steps[i][0], 150.0f + steps[i][1], 235.0f + steps[i][0], 160.0f + steps[i][1]);
        EXPECT_EQ(ColourOf(draws[i]), WVHDeco::kGlowColour);
    }
    ExpectBox(draws[8], 215.0f, 150.0f, 235.0f, 160.0f);
    EXPECT_EQ(ColourOf(draws[8]), 0xFFFFFFFFu);
    std::vector<std::string> stages = {"SetTexStage(0, 4, 3)", "SetTexStage(0, 0, 7)", "SetTexStage(0, 5, 3)",
                                       "SetTexStage(0, 2, 9)"};
    stages.insert(stages.end(), kRestoredStage.begin(), kRestoredStage.end());
    EXPECT_EQ(StageCallTexts(Gfx()), stages);
    EXPECT_TRUE(plant->GetSprite().IsAdditive());
    EXPECT_FALSE(plant->IsDrawingGlow());
}

TEST_F(DecoTest, WithTheShaderTheGlowIsASilhouetteThreePixelsOut) {
    auto package = std::make_unique<testsupport::RecordingShader>();
    const auto log = package->SharedLog();
    Gfx().AddShaderPackage("solid_color", std::move(package));
    auto lamp = Make("Lamp");
    lamp->SetGlow(true, 0.0f);
    lamp->SetHighlighted(true);
    const auto& draws = Drawn(*lamp);
    // Eight passes of the two objects, then the figure and its highlight pass: the outline
    // passes have no highlight of their own.
    ASSERT_EQ(draws.size(), 8u * 2u + 2u + 2u);
    const float steps[8][2] = {{-3, 0}, {3, 0}, {0, -3}, {0, 3}, {-3, -3}, {3, 3}, {3, -3}, {-3, 3}};
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ExpectBox(draws[2 * i], 215.0f + steps[i][0], 90.0f + steps[i][1], 235.0f + steps[i][0], 110.0f + steps[i][1]);
    }
    ExpectBox(draws[16], 215.0f, 90.0f, 235.0f, 110.0f);
    EXPECT_EQ(*log,
              (std::vector<std::string>{"SetParameter(solid_color, 1, 0.843137, 0.72549, 1)", "Begin()", "End()"}));
}

TEST_F(DecoTest, AClipOrCutsceneVideoAloneIsNotOutlined) {
    std::vector<std::string> clipLog;
    wvh::SetDecoClipMaker([&](const std::string&) { return std::make_unique<RecordingClip>(&clipLog); });
    auto clip = Make("Clip");
    clip->SetGlow(true, 0.0f);
    EXPECT_EQ(Drawn(*clip).size(), 1u);
}

TEST_F(DecoTest, AGlowEndsAfterItsSecondsAndZeroSecondsGlowsUntilSwitchedOff) {
    auto lamp = Make("Lamp");
    EXPECT_FALSE(lamp->IsGlowing());
    lamp->SetGlow(true, 2.0f);
    for (int i = 0; i < 19; ++i) lamp->Tick(0.1f);
    EXPECT_TRUE(lamp->IsGlowing());
    lamp->Tick(0.15f);
    EXPECT_FALSE(lamp->IsGlowing());
    EXPECT_EQ(lamp->GetGlowTimer().m_duration, 0.0f);
    EXPECT_EQ(lamp->GetGlowTimer().m_remaining, 0.0f);
    // Paused ticks do not run the glow down.
    lamp->SetGlow(true, 1.0f);
    for (int i = 0; i < 30; ++i) lamp->Tick(0.0f);
    EXPECT_TRUE(lamp->IsGlowing());

    lamp->SetGlow(true, 0.0f);
    for (int i = 0; i < 100; ++i) lamp->Tick(1.0f);
    EXPECT_TRUE(lamp->IsGlowing());
    lamp->SetGlow(false, 0.0f);
    EXPECT_FALSE(lamp->IsGlowing());
}

TEST_F(DecoTest, TheShadowNeedsThePictureAndHangsFromItsTop) {
    auto plant = Make("Plant");
    plant->Render({0.0f, 0.0f}, 1.0f);
    Gfx().ClearRecord();
    plant->RenderShadow({0.0f, 0.0f}, 1.0f);
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    // 40 x 10 at half size, centred under the anchor, its top at the picture's top (150).
    ExpectBox(Gfx().Draws()[0], 215.0f, 150.0f, 235.0f, 155.0f);

    auto shadeOnly = Make("ShadeOnly");
    ASSERT_NE(shadeOnly->GetShadowSprite().GetImage(), nullptr);
    Gfx().ClearRecord();
    shadeOnly->Render({0.0f, 0.0f}, 1.0f);
    shadeOnly->RenderShadow({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());
}

TEST_F(DecoTest, AClipStartsLoopingAndPausesWhileTheLevelIsPaused) {
    std::vector<std::string> log;
    std::vector<std::string> asked;
    wvh::SetDecoClipMaker([&](const std::string& name) {
        asked.push_back(name);
        return std::make_unique<RecordingClip>(&log);
    });
    auto clip = Make("Clip");
    ASSERT_NE(clip->GetClip(), nullptr);
    EXPECT_EQ(asked, std::vector<std::string>{"clip"});
    EXPECT_EQ(log, (std::vector<std::string>{"playing", "wait 10x25", "loop", "tick"}));
    auto* recording = static_cast<RecordingClip*>(clip->GetClip());

    const float steps[] = {0.1f, 0.0f, -0.1f, 0.05f};
    const bool paused[] = {false, true, true, false};
    for (size_t i = 0; i < 4; ++i) {
        log.clear();
        clip->Tick(steps[i]);
        EXPECT_EQ(recording->isPaused, paused[i]) << steps[i];
        EXPECT_EQ(log.back(), "tick");
    }

    // Drawn as one quad in the decoration's colour standing on the anchor: 0.04 x 0.08 screen
    // units (40 x 40 pixels), the texture's used part only.
    clip->SetColor(0xFF102030u);
    const auto& draws = Drawn(*clip);
    ASSERT_EQ(draws.size(), 1u);
    ExpectBox(draws[0], 205.0f, 120.0f, 245.0f, 160.0f);
    EXPECT_EQ(ColourOf(draws[0]), 0xFF102030u);
    float maxU = 0.0f;
    float maxV = 0.0f;
    for (const auto& vertex : draws[0].vertices) {
        maxU = std::max(maxU, vertex.u);
        maxV = std::max(maxV, vertex.v);
    }
    EXPECT_FLOAT_EQ(maxU, 0.75f);
    EXPECT_FLOAT_EQ(maxV, 0.5f);
}

// Without a video module the renderer makes no clips, and no video source exists: the
// decoration still initialises and shows what it can.
TEST_F(DecoTest, VisualsThatCannotBeMadeAreLeftOut) {
    Gfx().ClearRecord();
    auto lost = Make("Lost");
    // The renderer was asked for the clip and had none.
    bool asked = false;
    for (const std::string& call : Gfx().Calls()) asked = asked || call.find("CreateVideo") != std::string::npos;
    EXPECT_TRUE(asked);
    EXPECT_EQ(lost->GetAnimation(), nullptr);
    EXPECT_EQ(lost->GetClip(), nullptr);
    EXPECT_EQ(lost->GetVideoEntry(), nullptr);
    EXPECT_NE(lost->GetSprite().GetImage(), nullptr);
    lost->Tick(0.1f);
    EXPECT_EQ(Drawn(*lost).size(), 1u);
}

TEST_F(DecoTest, ACutsceneVideoLoopsTicksAndIsGivenBack) {
    OneVideoSource source;
    vfx::SetVideoSource(&source);
    {
        auto show = Make("Show");
        ASSERT_EQ(show->GetVideoEntry(), &source.video);
        EXPECT_EQ(source.out, 1);
        EXPECT_TRUE(source.video.loop);
        show->Tick(0.25f);
        EXPECT_FLOAT_EQ(source.video.played, 0.25f);
        show->Render({0.0f, 0.0f}, 1.0f);
        EXPECT_EQ(source.video.renders, 1);
        EXPECT_FLOAT_EQ(source.video.scale, 1.0f);
        EXPECT_STREQ(show->GetKindWord(), "video");
        // Init again gives the video back before taking it anew.
        ASSERT_TRUE(show->Init("Show"));
        EXPECT_EQ(source.out, 1);
    }
    EXPECT_EQ(source.out, 0);
}

TEST_F(DecoTest, SetColorTintsThePictureAndEveryObjectOfTheFigure) {
    auto both = Make("Both");
    both->SetColor(0x80FF0000u);
    EXPECT_EQ(both->GetColor(), 0x80FF0000u);
    const auto& draws = Drawn(*both);
    ASSERT_EQ(draws.size(), 3u);
    for (const auto& draw : draws) EXPECT_EQ(ColourOf(draw), 0x80FF0000u);
}

TEST_F(DecoTest, TheDebugLabelNamesTheFirstVisualAndTheDataName) {
    std::vector<std::string> clipLog;
    wvh::SetDecoClipMaker([&](const std::string&) { return std::make_unique<RecordingClip>(&clipLog); });
    OneVideoSource source;
    vfx::SetVideoSource(&source);
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    bool* switches = wvh::GetDebugFlags().m_Switches;
    const std::pair<const char*, const char*> cases[] = {
        {"Lamp", "vanim:Lamp"}, {"Both", "vanim:Both"},    {"Clip", "stream:Clip"},
        {"Show", "video:Show"}, {"Plant", "sprite:Plant"}, {"ShadeOnly", "sprite:ShadeOnly"},
    };
    // Without fonts the queue is never drawn and emptied: each label is the one text added.
    const auto& queue = fonts.GetPrintQueue();
    for (const auto& [name, label] : cases) {
        SCOPED_TRACE(name);
        auto deco = Make(name);
        const size_t queued = queue.size();
        deco->DrawDebug({0.0f, 0.0f}, 1.0f);
        EXPECT_EQ(queue.size(), queued);
        switches[wvh::DRAW_DECO_DEBUG] = true;
        deco->DrawDebug({0.1f, 0.0f}, 2.0f);
        switches[wvh::DRAW_DECO_DEBUG] = false;
        ASSERT_EQ(queue.size(), queued + 1);
        EXPECT_EQ(queue.back().text, label);
        // At the position through the view: ((0.2, 0.28) - (0.1, 0)) x 2.
        EXPECT_NEAR(queue.back().position.x, 0.2f, 1e-6f);
        EXPECT_NEAR(queue.back().position.y, 0.56f, 1e-6f);
    }
    dd::Manager::Instance().Flush();
}

TEST_F(DecoTest, TheFactoryMakesDecorationsFromTheirRecords) {
    testsupport::LogCapture log;
    std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName("DECO", &level, "Plant");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsDeco());
    auto* deco = dynamic_cast<WVHDeco*>(made.get());
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(deco->GetDecoInfo(), wvh::WVHDecoData::Instance().FindByName("Plant"));

    EXPECT_EQ(wvh::WVHObj::CreateFromName("deco", &level, "Unknown"), nullptr);
    EXPECT_TRUE(log.Contains("unable to initialize object deco"));
}

}  // namespace
