// The level's frame: which step each part gets from Tick, the restart at the end of the
// tick, and the passes of Render and RenderOverlay.

#include <gtest/gtest.h>

#include "tests/support/recording_graphics.h"
#include "tests/wvh/level/level/level_fixture.h"
#include "wvh/level/tiles/wvh_wp.h"
#include "wvh/objects/developer/wvh_debug_flags.h"

namespace level_frame_test {

using leveltest::LevelTest;
using leveltest::RecordingHint;
using leveltest::RecordingMode;
using leveltest::RecordingObject;
using leveltest::RecordingTip;
using leveltest::TestLevel;
using leveltest::TickEntries;
using Lines = std::vector<std::string>;

class LevelFrameTest : public LevelTest {
protected:
    // A level with a HUD, cutscene manager, tip popup, mode "m", hint and actor "a".
    TestLevel& MakeFullLevel() {
        TestLevel& level = MakeLevel();
        m_tip = level.SetTipPopup(std::make_unique<RecordingTip>(&m_journal));
        m_Mode = Mode("m");
        level.UseModes({m_Mode});
        m_hint = level.AddHint(std::make_unique<RecordingHint>(&level, &m_journal));
        level.AddObjects({Object("a", "ACTOR", 0.0f)});
        return level;
    }

    RecordingTip* m_tip = nullptr;
    RecordingMode* m_Mode = nullptr;
    RecordingHint* m_hint = nullptr;
};

// The background, HUD, tip and mode get the scaled step; what comes after the mode's tick gets
// the step the mode leaves, and 0 while the level is paused.
TEST_F(LevelFrameTest, TickGivesEachPartItsStep) {
    struct Case {
        const char* name;
        bool paused;
        float timeScale;
        float modeSets;  // below 0: the mode leaves the step alone
        float step;
        const char* outer;
        const char* inner;
    };
    const Case cases[] = {
        {"running", false, 1.0f, -1.0f, 0.5f, "0.5", "0.5"},
        {"time scale", false, 2.0f, -1.0f, 0.25f, "0.5", "0.5"},
        {"paused", true, 1.0f, -1.0f, 0.5f, "0.5", "0"},
        {"mode freezes", false, 1.0f, 0.0f, 0.5f, "0.5", "0"},
        {"mode slows", false, 1.0f, 0.125f, 0.5f, "0.5", "0.125"},
        {"mode slows, paused", true, 1.0f, 0.125f, 0.5f, "0.5", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestLevel& level = MakeFullLevel();
        level.SetTimeScale(c.timeScale);
        m_Mode->stepSetTo = c.modeSets;
        if (c.paused) level.Pause();
        m_journal.Clear();
        level.Tick(c.step);
        const std::string outer = c.outer;
        const std::string inner = c.inner;
        EXPECT_EQ(TickEntries(m_journal), (Lines{"hud.Tick " + outer, "tip.Tick " + outer, "m.Tick " + outer,
                                                 "cutscenes.Tick " + inner, "a.Tick " + inner,
                                                 "hint.Tick " + inner}));
    }
}

TEST_F(LevelFrameTest, RestartRequestedDuringTheTickRunsAfterTheHints) {
    TestLevel& level = MakeFullLevel();
    m_hint->requestRestart = true;
    level.Tick(0.5f);
    const Lines tail(m_journal.entries.end() - 4, m_journal.entries.end());
    EXPECT_EQ(tail, (Lines{"a.Tick 0.5", "hint.Tick 0.5", "controller.AwardLevelReward 0", "events.OnLeaveLevel"}));
    EXPECT_FALSE(level.IsRestartRequested());
}

TEST_F(LevelFrameTest, FinishedHintsLeaveAfterTheirTick) {
    TestLevel& level = MakeFullLevel();
    level.AddHint(std::make_unique<RecordingHint>(&level, &m_journal));
    m_hint->finishOnTick = true;
    level.Tick(0.5f);
    EXPECT_EQ(m_journal.With("hint.Tick"), (Lines{"hint.Tick 0.5", "hint.Tick 0.5"}));
    EXPECT_EQ(level.HintCount(), 1u);
    m_journal.Clear();
    level.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(m_journal.With("hint."), (Lines{"hint.Render"}));
}

// The event manager hears the clock's whole percentage once per change.
TEST_F(LevelFrameTest, EventClockReportsEachNewPercentOnce) {
    TestLevel& level = MakeLevel();
    m_config.controller->StartClock(100.0f, 25.4f);
    level.Tick(0.1f);
    level.Tick(0.1f);
    m_config.controller->StartClock(100.0f, 50.9f);
    level.Tick(0.1f);
    EXPECT_EQ(m_journal.With("events.Tick"), (Lines{"events.Tick 25", "events.Tick 50"}));
}

class DrawCountingMode : public RecordingMode {
public:
    DrawCountingMode(wvh::WVHLevel* level, leveltest::Journal* journal, const testsupport::RecordingGraphics* graphics)
        : RecordingMode(level, "m", journal), m_journal(journal), m_graphics(graphics) {}
    void Render(const math::Vec2&, float) override { m_journal->Add("m.Render draws", Draws()); }
    void RenderOverlay(const math::Vec2&, float) override { m_journal->Add("m.RenderOverlay draws", Draws()); }

private:
    float Draws() const { return static_cast<float>(m_graphics->Draws().size()); }
    leveltest::Journal* m_journal;
    const testsupport::RecordingGraphics* m_graphics;
};

// Shadows, then objects by depth (a prop before an actor of equal depth, props of equal depth in
// list order; the order stays in the list), the mode, the debug pass, then the HUD, cutscene,
// hint and the mode's overlay. The tips come in their own pass, drawn after the UI: the tip
// popup, then the mode's tips.
TEST_F(LevelFrameTest, RenderPassesAndDepthOrder) {
    testsupport::ScopedRecordingGraphics graphics;
    TestLevel& level = MakeFullLevel();
    level.GetObjects().Clear();
    RecordingObject* hidden = Object("h", "PROP", 2.0f);
    hidden->SetHidden(true);
    RecordingObject* invisible = Object("i", "PROP", 0.5f);
    invisible->SetVisible(false);
    level.AddObjects({Object("a", "ACTOR", 1.0f), Object("p1", "PROP", 1.0f), Object("p2", "PROP", 0.0f),
                      Object("p3", "PROP", 1.0f), hidden, invisible});
    level.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(m_journal.entries,
              (Lines{"p2.Shadow", "p1.Shadow", "p3.Shadow", "a.Shadow", "h.Shadow",
                     "p2.Render", "p1.Render", "p3.Render", "a.Render", "m.Render",
                     "p2.Debug", "i.Debug", "p1.Debug", "p3.Debug", "a.Debug", "h.Debug", "controller.RenderDebug",
                     "hud.RenderPopupBackgrounds", "cutscenes.Render", "hint.Render", "m.RenderOverlay"}));
    EXPECT_EQ(level.ObjectOrder(), (Lines{"p2", "i", "p1", "p3", "a", "h"}));
    m_journal.Clear();
    level.RenderTips({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(m_journal.entries, (Lines{"tip.Render", "m.RenderTips"}));
}

TEST_F(LevelFrameTest, CompareRenderDepthPutsPropsBeforeActorsOnlyAtEqualDepth) {
    TestLevel& level = MakeLevel();
    std::unique_ptr<RecordingObject> actor(Object("a", "ACTOR", 1.0f));
    std::unique_ptr<RecordingObject> prop(Object("p", "PROP", 1.0f));
    std::unique_ptr<RecordingObject> deeper(Object("d", "PROP", 2.0f));
    std::unique_ptr<RecordingObject> otherProp(Object("q", "PROP", 1.0f));
    EXPECT_TRUE(wvh::WVHLevel::CompareRenderDepth(prop.get(), actor.get()));
    EXPECT_FALSE(wvh::WVHLevel::CompareRenderDepth(actor.get(), prop.get()));
    EXPECT_TRUE(wvh::WVHLevel::CompareRenderDepth(actor.get(), deeper.get()));
    EXPECT_FALSE(wvh::WVHLevel::CompareRenderDepth(deeper.get(), actor.get()));
    EXPECT_FALSE(wvh::WVHLevel::CompareRenderDepth(prop.get(), otherProp.get()));
    EXPECT_FALSE(wvh::WVHLevel::CompareRenderDepth(otherProp.get(), prop.get()));
    EXPECT_EQ(level.GetObjects().Count(), 0u);
}

// The tint is one untextured quad over the screen in the tint colour, between the mode's render
// and its overlay, and only while its alpha byte is not 0.
TEST_F(LevelFrameTest, TintQuadOnlyWithAlpha) {
    testsupport::ScopedRecordingGraphics graphics;
    for (const uint32_t tint : {0x80102030u, 0x00FFFFFFu}) {
        SCOPED_TRACE(tint);
        TestLevel& level = MakeLevel();
        level.UseModes({new DrawCountingMode(&level, &m_journal, graphics.get())});
        level.SetSceneTint(tint);
        graphics->ClearRecord();
        level.Render({0.0f, 0.0f}, 1.0f);
        const bool drawn = (tint >> 24) != 0;
        ASSERT_EQ(graphics->Draws().size(), drawn ? 1u : 0u);
        EXPECT_EQ(m_journal.With("m."), (Lines{"m.Render draws 0", drawn ? "m.RenderOverlay draws 1"
                                                                         : "m.RenderOverlay draws 0"}));
        if (!drawn) continue;
        const auto& quad = graphics->Draws().front();
        EXPECT_EQ(quad.texture0, nullptr);
        ASSERT_EQ(quad.vertices.size(), 6u);
        for (const graphics::Vertex2D& vertex : quad.vertices) EXPECT_EQ(vertex.colour, tint);
        const auto box = quad.Bounds();
        const auto& screen = math::GetScreenMetrics();
        EXPECT_NEAR(box.right - box.left, screen.width, 1.0f);
        EXPECT_NEAR(box.bottom - box.top, screen.height, 1.0f);
    }
}

class RecordingWaypoint : public wvh::WVHWP {
public:
    RecordingWaypoint(wvh::WVHLevelBase* level, leveltest::Journal* journal, const std::string& name)
        : WVHWP(level), m_journal(journal), m_Name(name) {}
    void DrawDebug(const math::Vec2&, float) override { m_journal->Add(m_Name + ".Debug"); }

private:
    leveltest::Journal* m_journal;
    std::string m_Name;
};

// The objects' debug drawing always runs (each object checks its own switch); the waypoints
// of every list draw theirs only under DRAW_WAYPOINTS; the controller's comes last.
TEST_F(LevelFrameTest, DebugPassDrawsWaypointsOnlyUnderTheirSwitch) {
    TestLevel& level = MakeLevel();
    level.AddObjects({Object("a", "ACTOR", 0.0f)});
    level.AddWaypoint(wvh::WVHWPBase::kBasic, new RecordingWaypoint(&level, &m_journal, "basic"));
    level.AddWaypoint(wvh::WVHWPBase::kKindCount - 1, new RecordingWaypoint(&level, &m_journal, "last"));
    bool& waypoints = wvh::GetDebugFlags().m_Switches[wvh::DRAW_WAYPOINTS];
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        waypoints = on;
        m_journal.Clear();
        level.RenderDebug({0.0f, 0.0f}, 1.0f);
        const Lines expected = on ? Lines{"a.Debug", "basic.Debug", "last.Debug", "controller.RenderDebug"}
                                  : Lines{"a.Debug", "controller.RenderDebug"};
        EXPECT_EQ(m_journal.entries, expected);
    }
    waypoints = false;
}

// Paused, the controller and the objects' overlays are skipped; the HUD's is drawn either way.
TEST_F(LevelFrameTest, OverlayPassSkipsTheShopWhilePaused) {
    struct Case {
        const char* name;
        bool paused;
        bool controller;
        Lines expected;
    };
    const Case cases[] = {
        {"running", false, true, {"controller.Render", "a.Overlay", "hud.RenderOverlay"}},
        {"paused", true, true, {"hud.RenderOverlay"}},
        {"no controller", false, false, {"hud.RenderOverlay"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_config.makeController = c.controller;
        TestLevel& level = MakeLevel();
        RecordingObject* invisible = Object("i", "PROP", 0.0f);
        invisible->SetVisible(false);
        level.AddObjects({Object("a", "ACTOR", 0.0f), invisible});
        if (c.paused) level.Pause();
        m_journal.Clear();
        level.RenderOverlay({0.0f, 0.0f}, 1.0f);
        EXPECT_EQ(m_journal.entries, c.expected);
    }
}

}  // namespace level_frame_test
