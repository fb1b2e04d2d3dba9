// The speech bubble: its time-out and fades, its placements beside the screen point (and the
// nudge away from a figure without a bubble node), a layout only when the screen point moves,
// the answers of a question laid out in rows with inclusive hit edges, the messages for a
// missing style, font or a too long answer, and the dialog actions of the action language
// showing the bubble end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/text/fonts/font_manager.h"
#include "tests/support/log_capture.h"
#include "tests/support/wvh/ui_makers.h"
#include "tests/wvh/ui/hints/dialog_bubble_fixture.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/ui/hints/wvh_autosize_window.h"
#include "wvh/ui/wvh_ui_connect.h"

namespace {

using speechtest::DialogBubbleTest;
using wvh::WVHDialogBubble;
using wvh::WVHDialogBubbleUI;

const math::Vec2 kWorldOrigin{0.0f, 0.0f};

// A screen coordinate v on an edge given relative to the origin: one whose difference from
// the origin is exactly the edge when a float near it has one (exact says so), else the
// nearest one on the inner side (towards the rectangle's middle).
float OnEdge(float origin, float edge, float middle, bool& exact) {
    const float inward = middle > edge ? std::numeric_limits<float>::infinity()
                                       : -std::numeric_limits<float>::infinity();
    const float outward = -inward;
    float v = origin + edge;
    for (int step = 0; step < 16; ++step) v = std::nextafter(v, outward);
    for (int step = 0; step < 32; ++step, v = std::nextafter(v, inward)) {
        exact = v - origin == edge;
        if (exact) return v;
        if ((middle > edge) == (v - origin > edge)) return v;
    }
    return v;
}

TEST_F(DialogBubbleTest, ATimeOutEndsTheBubbleOnTheFirstTickPastItsSecondsWhateverItsFade) {
    struct Case {
        const char* what;
        float closeAfter;  // seconds, or below 0 for never
    };
    const Case cases[] = {{"shown", -1.0f}, {"fading out since 2.8 s", 2.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bubble = MakeBubble("T", 3.0f, false, "", &kWorldOrigin);
        EXPECT_TRUE(bubble->IsTimed());
        float elapsed = 0.0f;
        for (int step = 0; step < 30; ++step) {
            if (c.closeAfter >= 0.0f && std::fabs(elapsed - c.closeAfter) < 0.01f) bubble->StartClosing();
            bubble->Tick(0.1f);
            elapsed += 0.1f;
            if (elapsed < 2.95f) {
                EXPECT_FALSE(bubble->IsFinished()) << elapsed;
            }
        }
        // 3.0 s have passed within float rounding; the next tick is past them for certain.
        bubble->Tick(0.01f);
        EXPECT_TRUE(bubble->IsFinished());
    }

    // Without a time-out and never closed, the bubble stays until its owner deletes it.
    auto lasting = MakeBubble("T", -1.0f, false, "", &kWorldOrigin);
    EXPECT_FALSE(lasting->IsTimed());
    for (int step = 0; step < 100; ++step) lasting->Tick(1.0f);
    EXPECT_FALSE(lasting->IsFinished());
    EXPECT_FLOAT_EQ(lasting->GetOpacity(), 1.0f);
}

TEST_F(DialogBubbleTest, TheBubbleFadesInOverFourTenthsOfASecondAndOutAsLongWhenClosed) {
    auto bubble = MakeBubble("T", -1.0f, false, "", &kWorldOrigin);
    EXPECT_TRUE(bubble->IsFadingIn());
    EXPECT_FLOAT_EQ(bubble->GetOpacity(), 0.0f);
    bubble->Tick(0.1f);
    EXPECT_NEAR(bubble->GetOpacity(), 0.25f, 1e-5f);
    bubble->Tick(0.1f);
    EXPECT_NEAR(bubble->GetOpacity(), 0.5f, 1e-5f);
    bubble->Tick(0.25f);
    EXPECT_FLOAT_EQ(bubble->GetOpacity(), 1.0f);
    bubble->Tick(5.0f);
    EXPECT_FLOAT_EQ(bubble->GetOpacity(), 1.0f);
    EXPECT_FALSE(bubble->IsFinished()) << "a fade-in that runs out ends nothing";

    bubble->StartClosing();
    EXPECT_FALSE(bubble->IsFadingIn());
    EXPECT_FLOAT_EQ(bubble->GetOpacity(), 1.0f);
    bubble->Tick(0.1f);
    EXPECT_NEAR(bubble->GetOpacity(), 0.75f, 1e-5f);
    bubble->Tick(0.2f);
    EXPECT_NEAR(bubble->GetOpacity(), 0.25f, 1e-5f);
    EXPECT_FALSE(bubble->IsFinished());
    bubble->Tick(0.15f);
    EXPECT_TRUE(bubble->IsFinished());

    // A close while still fading in starts the fade-out from its full length.
    auto early = MakeBubble("T", -1.0f, false, "", &kWorldOrigin);
    early->Tick(0.2f);
    early->StartClosing();
    early->Tick(0.3f);
    EXPECT_FALSE(early->IsFinished());
    early->Tick(0.15f);
    EXPECT_TRUE(early->IsFinished());
}

TEST_F(DialogBubbleTest, PlacementsPutTheFrameBesideTheScreenPointAndTheNudgeMovesSideBubbles) {
    const math::Vec2 piece = PieceSize();
    const math::Vec2 point = speechtest::kOriginOnScreen;
    struct Case {
        const char* placement;
        bool nudge;
        int32_t expected;
        // Which frame edge stands where: 'l' left, 'r' right, 'c' centre.
        char edge;
        float x;
        float screenX;
        float screenY;
    };
    const Case cases[] = {
        {"TL", false, WVHDialogBubble::kTopLeft, 'r', point.x + 2.0f * piece.x, point.x, point.y},
        {"tr", false, WVHDialogBubble::kTopRight, 'l', point.x - 2.0f * piece.x, point.x, point.y},
        {"R", false, WVHDialogBubble::kRight, 'l', point.x, point.x, point.y},
        {"r", true, WVHDialogBubble::kRight, 'l', point.x + 0.025f, point.x + 0.025f, point.y + 0.05f},
        {"L", false, WVHDialogBubble::kLeft, 'r', point.x, point.x, point.y},
        {"l", true, WVHDialogBubble::kLeft, 'r', point.x - 0.025f, point.x - 0.025f, point.y + 0.05f},
        {"T", false, WVHDialogBubble::kTop, 'c', point.x, point.x, point.y},
        {"above", true, WVHDialogBubble::kTop, 'c', point.x, point.x, point.y},
        {"", false, WVHDialogBubble::kTop, 'c', point.x, point.x, point.y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + (c.nudge ? " nudged" : ""));
        auto bubble = MakeBubble(c.placement, -1.0f, false);
        bubble->UpdatePosition(kWorldOrigin, c.nudge);
        EXPECT_EQ(bubble->GetPlacement(), c.expected);
        const wvh::WVHAutosizeWindow& window = bubble->GetWindow();
        ASSERT_TRUE(window.IsBuilt());
        EXPECT_EQ(window.GetPlacement(), c.expected);
        EXPECT_NEAR(bubble->GetScreenPos().x, c.screenX, 1e-5f);
        EXPECT_NEAR(bubble->GetScreenPos().y, c.screenY, 1e-5f);
        const float at = c.edge == 'l'   ? window.GetFrameMin().x
                         : c.edge == 'r' ? window.GetFrameMax().x
                                         : (window.GetFrameMin().x + window.GetFrameMax().x) / 2.0f;
        EXPECT_NEAR(at, c.x, 1e-5f);
        // A bubble above its point ends there; one beside it is centred on it.
        if (c.expected == WVHDialogBubble::kLeft || c.expected == WVHDialogBubble::kRight) {
            EXPECT_NEAR((window.GetFrameMin().y + window.GetFrameMax().y) / 2.0f, c.screenY, 1e-5f);
        } else {
            EXPECT_NEAR(window.GetFrameMax().y, c.screenY, 1e-5f);
        }
    }
}

TEST_F(DialogBubbleTest, TheWindowIsLaidOutAgainOnlyWhenTheScreenPointMoves) {
    auto bubble = MakeBubble("T", -1.0f, true);
    EXPECT_EQ(bubble->GetLayoutCount(), 0) << "Init leaves the layout to the first position";
    EXPECT_FALSE(bubble->GetWindow().IsBuilt());

    bubble->UpdatePosition(kWorldOrigin, false);
    EXPECT_EQ(bubble->GetLayoutCount(), 1);
    const float firstTop = bubble->GetWindow().GetFrameMin().y;
    for (int frame = 0; frame < 5; ++frame) bubble->UpdatePosition(kWorldOrigin, false);
    EXPECT_EQ(bubble->GetLayoutCount(), 1);

    // The figure moves: the whole window follows.
    bubble->UpdatePosition({0.0f, 0.1f}, false);
    EXPECT_EQ(bubble->GetLayoutCount(), 2);
    EXPECT_NEAR(bubble->GetWindow().GetFrameMin().y, firstTop + 0.1f, 1e-5f);

    // The camera moves under a still figure: its screen point changed.
    m_Level.SetView({-0.4f, -0.6f}, 1.0f);
    bubble->UpdatePosition({0.0f, 0.1f}, false);
    EXPECT_EQ(bubble->GetLayoutCount(), 3);
    EXPECT_NEAR(bubble->GetScreenPos().x, 0.4f, 1e-5f);
    bubble->UpdatePosition({0.0f, 0.1f}, false);
    EXPECT_EQ(bubble->GetLayoutCount(), 3);
    // Every layout drew the answers again.
    EXPECT_NE(bubble->GetOptionsCache(), nullptr);
}

TEST_F(DialogBubbleTest, AnswersShareTheRowEvenlyAndTheirEdgesCountAsHits) {
    auto bubble = MakeBubble("T", -1.0f, true, "", &kWorldOrigin);
    ASSERT_TRUE(bubble->IsBranch());
    EXPECT_EQ(bubble->GetOptions(), (std::vector<std::u16string>{u"Yes", u"No"}));
    EXPECT_GT(bubble->GetOptionsHeight(), 0.0f);
    const std::vector<WVHDialogBubbleUI::OptionRect>& rects = bubble->GetOptionRects();
    ASSERT_EQ(rects.size(), 2u);

    // One row from the top; the spare width is spread into three equal gaps.
    const wvh::WVHAutosizeWindow& window = bubble->GetWindow();
    const float width = window.GetTextRectMax().x - window.GetTextRectMin().x;
    EXPECT_FLOAT_EQ(rects[0].top, 0.0f);
    EXPECT_FLOAT_EQ(rects[1].top, 0.0f);
    const float gap = rects[0].left;
    EXPECT_GT(gap, 0.0f);
    EXPECT_NEAR(rects[1].left - rects[0].right, gap, 1e-5f);
    EXPECT_NEAR(width - rects[1].right, gap, 1e-5f);

    const math::Vec2 origin = bubble->GetOptionsOrigin();
    const float tiny = 1e-4f;
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        const WVHDialogBubbleUI::OptionRect& r = rects[i];
        const int32_t answer = static_cast<int32_t>(i) + 1;
        const float midX = origin.x + (r.left + r.right) / 2.0f;
        const float midY = origin.y + (r.top + r.bottom) / 2.0f;
        struct Probe {
            const char* edge;
            math::Vec2 on;
            math::Vec2 outward;
        };
        const float localMidX = (r.left + r.right) / 2.0f;
        const float localMidY = (r.top + r.bottom) / 2.0f;
        bool exact[4] = {};
        const Probe probes[] = {
            {"left", {OnEdge(origin.x, r.left, localMidX, exact[0]), midY}, {-tiny, 0.0f}},
            {"right", {OnEdge(origin.x, r.right, localMidX, exact[1]), midY}, {tiny, 0.0f}},
            {"top", {midX, OnEdge(origin.y, r.top, localMidY, exact[2])}, {0.0f, -tiny}},
            {"bottom", {midX, OnEdge(origin.y, r.bottom, localMidY, exact[3])}, {0.0f, tiny}},
        };
        // The top edge is 0 below the origin: a click exactly on it is always possible.
        EXPECT_TRUE(exact[2]);
        for (const Probe& p : probes) {
            EXPECT_EQ(bubble->HitOption(p.on), answer) << p.edge;
            EXPECT_EQ(bubble->GetAnswerAt(p.on), answer) << p.edge;
            EXPECT_EQ(bubble->HitOption(p.on + p.outward), 0) << p.edge;
        }
    }

    // A plain line has no answers to hit.
    auto plain = MakeBubble("T", -1.0f, false, "", &kWorldOrigin);
    EXPECT_EQ(plain->HitOption(origin + math::Vec2{rects[0].left, rects[0].top}), 0);
    EXPECT_EQ(plain->GetOptionsCache(), nullptr);
}

TEST_F(DialogBubbleTest, AnAnswerWiderThanTheRowIsWarnedAboutAndStartsARowOfItsOwn) {
    auto bubble = MakeBubble("T", -1.0f, true, "", &kWorldOrigin);
    testsupport::LogCapture log;
    bubble->CreateOptionsPanel(0.01f, 0.1f);
    EXPECT_EQ(log.Count("String Yes is too long for option dialog."), 1) << log.Text();
    EXPECT_EQ(log.Count("String No is too long for option dialog."), 1) << log.Text();
    const std::vector<WVHDialogBubbleUI::OptionRect>& rects = bubble->GetOptionRects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FLOAT_EQ(rects[0].left, 0.0f);
    EXPECT_FLOAT_EQ(rects[1].left, 0.0f);
    // The next row starts the row height less 0.02 below the first.
    EXPECT_NEAR(rects[1].top, rects[0].bottom - rects[0].top - 0.02f, 1e-6f);
    // The image is a power of two on each side, at least the panel and its margin.
    const auto& size = bubble->GetOptionsCacheSize();
    EXPECT_EQ(size[0], 32u);  // (0.01 + 0.05) x 512 = 30.7 pixels
    EXPECT_EQ(size[1], 64u);  // (0.1 + 0.05) x 256 = 38.4 pixels
}

TEST_F(DialogBubbleTest, AMissingStyleFailsAndFinishesTheBubbleAMissingFontLeavesAQuestionWithoutAnswers) {
    {
        testsupport::LogCapture log;
        WVHDialogBubbleUI bubble(&m_Level);
        EXPECT_FALSE(bubble.Init(nullptr, u"Hi", "no_such_style", -1.0f, true, "", "T"));
        EXPECT_TRUE(log.Contains("Invalid dialog style for dialog : no_such_style"));
        EXPECT_TRUE(bubble.IsFinished());
        bubble.UpdatePosition(kWorldOrigin, false);
        EXPECT_EQ(bubble.GetLayoutCount(), 0);
    }
    fonts::FontManager::Instance().RemoveFont(WVHDialogBubbleUI::kOptionFont);
    testsupport::LogCapture log;
    auto bubble = MakeBubble("T", -1.0f, true, "", &kWorldOrigin);
    EXPECT_TRUE(log.Contains("Invalid dialog font : mediumfont4"));
    EXPECT_TRUE(bubble->GetWindow().IsBuilt());
    EXPECT_TRUE(bubble->GetOptions().empty());
    EXPECT_EQ(bubble->GetOptionsHeight(), 0.0f);
    EXPECT_EQ(bubble->GetOptionsCache(), nullptr);
}

TEST_F(DialogBubbleTest, APictureSitsLeftOfTheTextAndWidensTheFrame) {
    auto plain = MakeBubble("T", -1.0f, false, "", &kWorldOrigin);
    auto pictured = MakeBubble("T", -1.0f, false, "face", &kWorldOrigin);
    ASSERT_NE(pictured->GetPicture().GetImage(), nullptr);
    const float pictureWidth = 16.0f / speechtest::kScreenWidth;
    const auto widthOf = [](const WVHDialogBubbleUI& b) {
        return b.GetWindow().GetFrameMax().x - b.GetWindow().GetFrameMin().x;
    };
    EXPECT_NEAR(widthOf(*pictured) - widthOf(*plain), pictureWidth + 0.01f, 1e-5f);
    EXPECT_NEAR(pictured->GetWindow().GetTextRectMin().x - pictured->GetWindow().GetFrameMin().x,
                plain->GetWindow().GetTextRectMin().x - plain->GetWindow().GetFrameMin().x + pictureWidth + 0.01f,
                1e-5f);
}

// ---- the dialog actions with the UI layer's bubble ----

class DialogActionsTest : public DialogBubbleTest {
protected:
    void SetUp() override {
        DialogBubbleTest::SetUp();
        if (HasFatalFailure()) return;
        wvh::ConnectUiLayer();
        auto ownedHero = std::make_unique<wvh::WVHActor>(&m_Level);
        m_hero = ownedHero.get();
        m_hero->SetTypeName("ACTOR");
        // No Actors record: Init refuses it, but the actor runs actions and shows bubbles.
        m_hero->Init("speech_hero");
        m_Level.AddObject(std::move(ownedHero));
    }
    void TearDown() override {
        uitest::DisconnectUiMakers();
        DialogBubbleTest::TearDown();
    }

    WVHDialogBubbleUI* Bubble() const { return dynamic_cast<WVHDialogBubbleUI*>(m_hero->GetDialogBubble()); }
    std::string Current() const {
        const wvh::WVHAction* action = m_hero->GetCurrentAction();
        return action ? action->GetKeyword().name : std::string();
    }
    void Run(const std::string& actions) {
        m_hero->ClearActions();
        m_hero->AddActions(actions, nullptr, "test");
        m_hero->Tick(0.0f);
    }

    wvh::WVHActor* m_hero = nullptr;  // the level's
};

TEST_F(DialogActionsTest, APlainLineShowsItsTextAndGoesWithItsTimeOut) {
    Run("dialog[HELLO, speech, 3]");
    ASSERT_NE(Bubble(), nullptr);
    m_hero->Tick(0.1f);
    EXPECT_TRUE(Bubble()->GetWindow().IsBuilt());
    EXPECT_EQ(Bubble()->GetWindow().GetText(), u"Hello there");
    EXPECT_EQ(Bubble()->GetPlacement(), WVHDialogBubble::kTop);
    for (int frame = 0; frame < 31 && Bubble(); ++frame) m_hero->Tick(0.1f);
    EXPECT_EQ(Bubble(), nullptr);
    EXPECT_EQ(Current(), "");
}

TEST_F(DialogActionsTest, ALineWithAPictureAndASideLineShowTheirBubble) {
    Run("dialog_img[face, HELLO, speech]");
    ASSERT_NE(Bubble(), nullptr);
    m_hero->Tick(0.1f);
    EXPECT_NE(Bubble()->GetPicture().GetImage(), nullptr);
    EXPECT_TRUE(Bubble()->GetWindow().IsBuilt());

    Run("dialogr[HELLO, speech]");
    ASSERT_NE(Bubble(), nullptr);
    m_hero->Tick(0.1f);
    EXPECT_EQ(Bubble()->GetPlacement(), WVHDialogBubble::kRight);
    // The figure has no bubble node for the right side: the bubble is nudged off it.
    EXPECT_NEAR(Bubble()->GetScreenPos().x, speechtest::kOriginOnScreen.x + 0.025f, 1e-5f);

    // The end of the line (what the dialog action does as it ends) closes it with its fade.
    m_hero->RefreshDialog();
    m_hero->Tick(0.0f);
    ASSERT_NE(Bubble(), nullptr);
    EXPECT_FALSE(Bubble()->IsFadingIn());
    m_hero->Tick(0.5f);
    EXPECT_EQ(Bubble(), nullptr);
}

TEST_F(DialogActionsTest, AQuestionIsAnsweredByAClickOnAnAnswer) {
    Run("branch_dialog[HELLO, speech]");
    ASSERT_NE(Bubble(), nullptr);
    m_hero->Tick(0.1f);
    WVHDialogBubbleUI* bubble = Bubble();
    ASSERT_TRUE(bubble->IsBranch());
    const std::vector<WVHDialogBubbleUI::OptionRect>& rects = bubble->GetOptionRects();
    ASSERT_EQ(rects.size(), 2u);
    const math::Vec2 origin = bubble->GetOptionsOrigin();
    // What the playing cutscene asks of the actor's bubble for a click.
    const wvh::WVHDialogBubble* seen = m_hero->GetDialogBubble();
    EXPECT_EQ(seen->GetAnswerAt(origin + math::Vec2{(rects[1].left + rects[1].right) / 2.0f, rects[1].bottom}), 2);
    EXPECT_EQ(seen->GetAnswerAt(origin + math::Vec2{(rects[0].left + rects[0].right) / 2.0f, rects[0].top}), 1);
    EXPECT_EQ(seen->GetAnswerAt(origin + math::Vec2{rects[0].left / 2.0f, rects[0].bottom / 2.0f}), 0);
    EXPECT_EQ(Current(), "branch_dialog");
}

TEST_F(DialogActionsTest, AnUnknownStyleLeavesTheActorWithoutABubble) {
    testsupport::LogCapture log;
    Run("dialog[HELLO, no_such_style, 2]");
    EXPECT_TRUE(log.Contains("Invalid dialog style for dialog : no_such_style"));
    m_hero->Tick(0.1f);
    EXPECT_EQ(m_hero->GetDialogBubble(), nullptr);
    EXPECT_EQ(Current(), "dialog") << "the line still lasts its time";
}

}  // namespace
