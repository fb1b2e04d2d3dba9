// What each transition kind puts on the screen, read back from the device renderer on an
// offscreen window (64 x 64). The old screen is red above yellow, the new one green; the
// covering colour is blue. A half is ticked to a chosen progress and drawn over the screen
// it covers; chosen pixels, well inside the shapes, are then compared.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/grids/vfx_swirl_grid.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/transition/game_transition.h"
#include "engine/gameflow/transition/swirl_picture.h"
#include "engine/gameflow/transition/swirl_transition.h"
#include "engine/gameflow/transition/transition_manager.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/support/gl/dx9_test_support.h"
#include "tests/support/gl/images_test_support.h"

namespace transition_draw_test {

using dx9test::ColourNear;
using gameflow::GameTransition;
using gameflow::TransitionManager;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

void FillRect(float x0, float y0, float x1, float y1, uint32_t colour) {
    graphics::Vertex2D quad[6];
    const uint32_t count = BuildQuad({x0, y0}, {x1 - x0, y1 - y0}, {0.0f, 0.0f}, {1.0f, 1.0f}, colour, quad);
    graphics::Graphics::Instance()->DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
}

// A screen of two flat halves; its UI is a white square in the top-left corner (8 x 8).
class PaintedState : public gameflow::GameState {
public:
    PaintedState(uint32_t top, uint32_t bottom) : m_top(top), m_bottom(bottom) {}
    bool Render() override {
        Paint(false);
        return true;
    }
    void Init() override {}
    void RenderContent(bool drawUI, bool drawAbove) override { Paint(drawUI); }
    bool Tick(float dt) override {
        steps.push_back(dt);
        return true;
    }
    std::vector<float> steps;

private:
    void Paint(bool drawUI) {
        graphics::Graphics::Instance()->SetTexture(0, nullptr);
        FillRect(0.0f, 0.0f, 1.0f, 0.5f, m_top);
        FillRect(0.0f, 0.5f, 1.0f, 1.0f, m_bottom);
        if (drawUI) FillRect(0.0f, 0.0f, 0.125f, 0.125f, kWhite);
    }
    uint32_t m_top;
    uint32_t m_bottom;
};

// The device renderer as the process's renderer (Graphics::Instance, which the halves draw
// through), with an old and a new state registered in the game-flow manager.
class TransitionDrawTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        Flow().Reset();
        Flow().SetClock(&m_clock);
        m_old = static_cast<PaintedState*>(Flow().AddTransitionState("old", std::make_unique<PaintedState>(kRed, kYellow)));
        m_new = static_cast<PaintedState*>(Flow().AddTransitionState("new", std::make_unique<PaintedState>(kGreen, kGreen)));
        m_manager.SetColour({0, 0, 255});
        // The swirl draws through the effects' swirl grid, as in the program.
        vfx::ConnectSwirlTransitionGrid();
    }
    void TearDown() override {
        m_out.reset();
        m_in.reset();
        Flow().Reset();
        Flow().SetClock(nullptr);
        ui::UIManager::GetInstance().SetInputEnabled(true);
        gameflow::SetSwirlPictureMaker(nullptr);
        ImagesGlTest::TearDown();
    }

    static gameflow::GameFlowManager& Flow() { return gameflow::GameFlowManager::Instance(); }

    // Makes both halves with the old state current, then readies the chosen one: the in
    // half runs over the new state.
    GameTransition& Half(const std::string& kind, bool inHalf) {
        Flow().JumpToState(m_old);
        m_manager.GetTransition(kind, m_out, m_in);
        EXPECT_TRUE(m_out && m_in) << kind;
        if (inHalf) Flow().JumpToState(m_new);
        return inHalf ? *m_in : *m_out;
    }
    // Ticks the half until its main counter's progress is p (a step of p x duration).
    static void TickTo(GameTransition& half, float p) {
        const float step = p * half.GetMainCounter().m_duration;
        half.Tick(step > 0.0f ? step : 0.0001f);
    }
    // One frame: the current state, then the half over it; the back buffer read back.
    std::vector<uint32_t> DrawFrame(GameTransition& half) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(kBlack, 1.0f, 0, true, false, false);
        Renderer().ResetRenderStates();
        Flow().GetCurrent()->Render();
        Renderer().ResetRenderStates();
        half.Render();
        Renderer().EndScene();
        return ReadBack();
    }

    double m_time = 50.0;
    util::Clock m_clock{[this] { return m_time; }};
    TransitionManager m_manager;
    std::unique_ptr<GameTransition> m_out;
    std::unique_ptr<GameTransition> m_in;
    PaintedState* m_old = nullptr;
    PaintedState* m_new = nullptr;
};

struct Expect {
    int x;
    int y;
    uint32_t colour;
};

struct Case {
    const char* kind;
    bool inHalf;
    float progress;  // of the main counter
    std::vector<Expect> pixels;
};

// Pixel (x, y) lies in grid cell (x * 60 / 64, y * 40 / 64).
const Case kCoverCases[] = {
    // Fades: the colour's opacity follows the progress (in half: one minus it).
    {"fade", false, 0.0f, {{20, 10, kRed}, {20, 50, kYellow}}},
    {"fade", false, 0.5f, {{20, 10, 0xFF80007F}, {20, 50, 0xFF80807F}}},
    {"fade", false, 1.0f, {{20, 10, kBlue}, {60, 60, kBlue}}},
    {"fade", true, 0.25f, {{20, 10, 0xFF0040BF}}},
    {"fade", true, 1.0f, {{20, 10, kGreen}}},
    {"fadewhite", false, 0.5f, {{20, 10, 0xFF80007F}}},
    // Iris: at half way the hole has a radius of 0.425 (27 pixels) around the centre.
    {"iris", false, 0.0f, {{2, 2, kRed}, {32, 40, kYellow}}},
    {"iris", false, 0.5f, {{32, 16, kRed}, {32, 40, kYellow}, {2, 2, kBlue}, {61, 61, kBlue}}},
    {"iris", false, 1.0f, {{32, 32, kBlue}, {2, 2, kBlue}}},
    {"iris", true, 0.5f, {{32, 32, kGreen}, {2, 2, kBlue}, {61, 2, kBlue}}},
    {"iris", true, 1.0f, {{2, 2, kGreen}}},
    // Roll: covered from the left edge to p, then from p to the right edge.
    {"roll", false, 0.5f, {{16, 10, kBlue}, {48, 10, kRed}, {48, 50, kYellow}}},
    {"roll", false, 1.0f, {{62, 62, kBlue}}},
    {"roll", true, 0.5f, {{16, 10, kGreen}, {48, 10, kBlue}}},
    {"roll", true, 0.0f, {{1, 1, kBlue}, {62, 62, kBlue}}},
    // Grid: at half way the cells with column + row <= 50 (out) or >= 50 (in).
    {"grid", false, 0.5f, {{5, 5, kBlue}, {40, 10, kBlue}, {60, 60, kYellow}, {60, 20, kRed}}},
    {"grid", false, 1.0f, {{0, 0, kBlue}, {63, 63, kBlue}, {63, 0, kBlue}, {0, 63, kBlue}}},
    {"grid", true, 0.5f, {{5, 5, kGreen}, {60, 60, kBlue}}},
    {"grid", true, 0.0f, {{0, 0, kBlue}, {63, 63, kBlue}}},
    // Circle: at half way a disc of 25.5 cells around cell (30, 20).
    {"circle", false, 0.5f, {{32, 32, kBlue}, {32, 10, kBlue}, {2, 2, kRed}, {61, 61, kYellow}}},
    {"circle", false, 1.0f, {{0, 0, kBlue}, {63, 63, kBlue}}},
    {"circle", true, 0.5f, {{32, 32, kGreen}, {2, 2, kBlue}}},
    // XWipe: bands of four rows (6.4 pixels); even bands from the right, odd from the left.
    {"xwipe", false, 0.5f, {{60, 2, kBlue}, {5, 2, kRed}, {5, 9, kBlue}, {60, 9, kRed}}},
    {"xwipe", false, 1.0f, {{0, 2, kBlue}, {63, 9, kBlue}}},
    {"xwipe", true, 0.5f, {{60, 2, kGreen}, {5, 2, kBlue}, {5, 9, kGreen}, {60, 9, kBlue}}},
};

TEST_F(TransitionDrawTest, CoveringKindsDrawTheirShapesAtEachProgress) {
    for (const Case& c : kCoverCases) {
        GameTransition& half = Half(c.kind, c.inHalf);
        TickTo(half, c.progress);
        const std::vector<uint32_t> pixels = DrawFrame(half);
        for (const Expect& e : c.pixels) {
            EXPECT_TRUE(ColourNear(PixelAt(pixels, e.x, e.y), e.colour, 3))
                << c.kind << (c.inHalf ? " in" : " out") << " p=" << c.progress << " at " << e.x << "," << e.y;
        }
    }
}

TEST_F(TransitionDrawTest, CoverShowsTheManagersPictureMappedOverTheScreen) {
    // 4 x 4: the left half cyan, the right half magenta.
    img::Picture picture = imagestest::Solid(4, 4, 0xFF00FFFF);
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 2; x < 4; ++x) picture.SetArgb(x, y, 0xFFFF00FF);
    }
    WritePicture("pics/cover.png", picture);
    m_manager.GetSprite().SetImage("pics/cover.png");
    ASSERT_NE(m_manager.GetSprite().GetImage(), nullptr);
    m_manager.SetColour({255, 255, 255});
    m_manager.SetUV({0.0f, 0.0f}, {1.0f, 1.0f});

    GameTransition& half = Half("roll", false);
    TickTo(half, 1.0f);
    std::vector<uint32_t> pixels = DrawFrame(half);
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 10, 30), 0xFF00FFFF, 3));
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 54, 30), 0xFFFF00FF, 3));

    // Only the right half of the picture, spread over the whole screen (the sprite's
    // picture is filtered, so the pixel is chosen clear of the colour edge).
    m_manager.SetUV({0.5f, 0.0f}, {1.0f, 1.0f});
    pixels = DrawFrame(half);
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 40, 30), 0xFFFF00FF, 3));
    m_manager.GetSprite().Release();
}

// The snapshot kinds: the picture of a state is drawn again, darkened or faded.
const Case kSnapshotCases[] = {
    // Cross-fade: the old screen, its UI included, over the new one.
    {"xfade", true, 0.0f, {{4, 4, kWhite}, {24, 16, kRed}, {24, 48, kYellow}}},
    {"xfade", true, 0.5f, {{24, 16, 0xFF807F00}, {24, 48, 0xFF80FF00}}},
    {"xfade", true, 1.0f, {{24, 16, kGreen}, {4, 4, kGreen}}},
    // Swirl: the untouched picture at the start, dimmed at half way (a corner does not
    // turn), black at the end; the in half brightens the new screen.
    {"swirl", false, 0.0f, {{4, 4, kRed}, {24, 16, kRed}, {24, 48, kYellow}}},
    {"swirl_all", false, 0.0f, {{4, 4, kWhite}, {24, 48, kYellow}}},
    // Half way, 8 pixels above the centre the picture has turned about half a turn: the
    // yellow from below the centre shows there.
    {"swirl", false, 0.5f, {{0, 0, 0xFF800000}, {63, 63, 0xFF808000}, {32, 24, 0xFF808000}}},
    {"swirl", false, 1.0f, {{0, 0, kBlack}, {32, 32, kBlack}, {63, 63, kBlack}}},
    {"swirl", true, 0.5f, {{0, 0, 0xFF008000}}},
    {"swirl", true, 1.0f, {{32, 32, kGreen}, {4, 4, kGreen}}},
};

TEST_F(TransitionDrawTest, SnapshotKindsRedrawThePictureOfTheState) {
    for (const Case& c : kSnapshotCases) {
        GameTransition& half = Half(c.kind, c.inHalf);
        if (c.progress > 0.0f) TickTo(half, 0.0f);  // the first tick takes the snapshot
        TickTo(half, c.progress);
        const std::vector<uint32_t> pixels = DrawFrame(half);
        for (const Expect& e : c.pixels) {
            EXPECT_TRUE(ColourNear(PixelAt(pixels, e.x, e.y), e.colour, 3))
                << c.kind << (c.inHalf ? " in" : " out") << " p=" << c.progress << " at " << e.x << "," << e.y;
        }
    }
}

TEST_F(TransitionDrawTest, CrossFadeOutHalfEndsOnItsFirstTickWithoutItsHandler) {
    struct Count {
        int calls = 0;
        static bool Add(void* userData, int32_t, ui::UIWidget*) {
            ++static_cast<Count*>(userData)->calls;
            return true;
        }
    } count;
    GameTransition& out = Half("xfade", false);
    out.SetCompletionHandler({&Count::Add, &count});
    EXPECT_FALSE(out.IsDone());
    out.Tick(0.01f);
    EXPECT_TRUE(out.IsDone());
    EXPECT_EQ(count.calls, 0);
    // The in half has its own picture and runs its full two seconds.
    EXPECT_FALSE(m_in->IsDone());
    m_in->Tick(1.0f);
    EXPECT_FALSE(m_in->IsDone());
}

TEST_F(TransitionDrawTest, SwirlInHalfTicksTheNewStateOnceBeforeItsSnapshot) {
    GameTransition& in = Half("swirl", true);
    auto& swirl = dynamic_cast<gameflow::GameTransitionSwirl&>(in);
    in.Tick(0.0f);
    EXPECT_FALSE(swirl.HasSnapshot()) << "a zero step does not start it";
    EXPECT_TRUE(m_new->steps.empty());
    in.Tick(0.1f);
    EXPECT_TRUE(swirl.HasSnapshot());
    EXPECT_EQ(m_new->steps, (std::vector<float>{0.0f}));
    EXPECT_FALSE(in.KeepsStateTicking());
    // The picture goes back to the pool when the half is done.
    in.Tick(1.0f);
    in.Tick(1.0f);
    EXPECT_TRUE(in.IsDone());
    EXPECT_FALSE(swirl.HasSnapshot());
}

TEST_F(TransitionDrawTest, SwirlWithoutAPictureMakerEndsAtOnceAndDrawsOnlyBlack) {
    gameflow::SetSwirlPictureMaker(nullptr);
    GameTransition& out = Half("swirl", false);
    out.Tick(0.1f);
    EXPECT_TRUE(out.IsDone());
    const std::vector<uint32_t> pixels = DrawFrame(out);
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 24, 16), kBlack, 3));
}

TEST_F(TransitionDrawTest, StateUnderASnapshotKindStandsStill) {
    Flow().JumpToState(m_old);
    struct Case {
        const char* kind;
        bool letsStateTick;
    };
    for (const Case& c : {Case{"fade", true}, Case{"grid", true}, Case{"swirl", false}, Case{"swirl_all", false}}) {
        m_manager.StartTransition(c.kind, "", "", {});
        m_manager.Tick(0.05f);
        ASSERT_TRUE(m_manager.IsOutHalfRunning()) << c.kind;
        EXPECT_EQ(m_manager.LetsStateTick(), c.letsStateTick) << c.kind;
    }
    // A cross-fade's out half is gone after one tick; its in half holds the state still.
    m_manager.StartTransition("xfade", "", "", {});
    m_manager.Tick(0.05f);
    EXPECT_FALSE(m_manager.IsOutHalfRunning());
    ASSERT_TRUE(m_manager.IsActive());
    EXPECT_FALSE(m_manager.LetsStateTick());
    m_manager.StartTransition("sparkle", "", "", {});
    EXPECT_FALSE(m_manager.IsActive());
}

}  // namespace transition_draw_test
