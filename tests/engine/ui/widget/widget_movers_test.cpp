// Movers on their timelines: delays, progress, end states, finish callbacks, stopping,
// hiding, and the widget's handling of finished movers.

#include <gtest/gtest.h>

#include "engine/ui/movers/ui_mover.h"
#include "tests/engine/ui/widget/widget_test_support.h"

namespace {

using widgettest::WidgetTest;

// Fixture for one parentless widget at the origin, 0.1 by 0.1 in size. The tests drive its clock
// by hand through Tick, so the split of time over the calls matters as much as its sum.
class WidgetMovers : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_widget = std::make_unique<ui::UIWidget>(nullptr, "w");
        m_widget->Create("w", {0.0f, 0.0f}, {0.1f, 0.1f});
    }
    // The user pointer is the address of the test's own int, so that int must outlive the ticks
    // that can finish the mover. Being static, the function converts to a plain callback pointer.
    static void CountFinish(void* user, ui::UIMover*) { ++*static_cast<int*>(user); }

    std::unique_ptr<ui::UIWidget> m_widget;
};

// The 0.05 s by which the second tick overshoots the delay isn't credited to the move. With it,
// progress after the 0.25 s tick would be 0.3 / 0.5 = 0.6 and x would be 0.3, not the expected
// 0.25.
TEST_F(WidgetMovers, MoveWaitsForItsDelayThenReachesItsTarget) {
    int finished = 0;
    ui::UIMover* mover = m_widget->AddMove(0.2f, 0.5f, {0.0f, 0.0f}, {0.5f, 0.25f});
    mover->SetFinishCallback(&CountFinish, &finished);
    mover->SetScript("Moved()");
    m_widget->Tick(0.15f);
    m_widget->Tick(0.1f);  // the delay ends here, 0.05 s past it
    EXPECT_NEAR(m_widget->GetPos().x, 0.0f, 1e-6);
    m_widget->Tick(0.25f);  // progress 0 applied, then half the duration passes
    // A tick applies the progress reached so far before adding its own time, so this short one is
    // what makes the halfway position visible.
    m_widget->Tick(0.01f);
    EXPECT_NEAR(m_widget->GetPos().x, 0.25f, 1e-6);
    EXPECT_NEAR(m_widget->GetPos().y, 0.125f, 1e-6);
    m_widget->Tick(0.25f);  // the duration runs out: the end state and the finish
    EXPECT_NEAR(m_widget->GetPos().x, 0.5f, 1e-6);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(m_host.log, (std::vector<std::string>{"script:Moved()"}));
    // The mover is read here because the next tick takes it off the widget.
    EXPECT_TRUE(mover->IsDone());
    m_widget->Tick(0.1f);  // the done mover goes
    EXPECT_FALSE(m_widget->HasMovers());
    EXPECT_EQ(m_host.refreshes, 1);
    EXPECT_EQ(finished, 1);
}

TEST_F(WidgetMovers, CrossFadeKeepsTheColourAndInterpolatesAlpha) {
    m_widget->SetColorARGB(0xFF336699u);
    m_widget->AddXFade(0.0f, 1.0f, 0.0f, 1.0f);
    m_widget->Tick(0.01f);  // the delay of 0 ends
    m_widget->Tick(0.5f);   // progress 0 applied, half passes
    // A tick of zero length applies the progress of 0.5 without moving the clock on.
    m_widget->Tick(0.0f);
    const uint32_t colour = m_widget->GetColor();
    // Alpha is stored in 8 bits, in steps of about 0.004, hence the wider tolerance of 0.01.
    EXPECT_NEAR(((colour >> 24) & 0xFF) / 255.0f, 0.5f, 0.01f);
    EXPECT_EQ(colour & 0x00FFFFFFu, 0x00336699u);
    m_widget->Tick(0.6f);
    EXPECT_EQ(m_widget->GetColor(), 0xFF336699u);
}

TEST_F(WidgetMovers, HideHidesAtOnceWithoutCallbackAndMoversStillRunWhileHidden) {
    int finished = 0;
    m_widget->AddHide()->SetFinishCallback(&CountFinish, &finished);
    m_widget->AddMove(0.0f, 0.2f, {0.0f, 0.0f}, {0.3f, 0.0f});
    m_widget->Tick(0.01f);  // the delay ends
    m_widget->Tick(0.01f);  // instant: hides
    EXPECT_FALSE(m_widget->IsVisible());
    EXPECT_EQ(finished, 0);
    for (int i = 0; i < 10; ++i) m_widget->Tick(0.1f);
    EXPECT_NEAR(m_widget->GetPos().x, 0.3f, 1e-6);  // the next mover ran on the hidden widget
    EXPECT_FALSE(m_widget->HasMovers());
}

TEST_F(WidgetMovers, FinishMoversJumpsToTheEndWithoutScriptOrCallback) {
    int finished = 0;
    ui::UIMover* mover = m_widget->AddMove(0.0f, 1.0f, {0.0f, 0.0f}, {0.4f, 0.0f});
    mover->SetFinishCallback(&CountFinish, &finished);
    mover->SetScript("Never()");
    m_widget->Tick(0.01f);
    m_widget->Tick(0.5f);
    m_widget->FinishMovers();
    // One tick only: the mover is still read below, and a done mover leaves on a later tick.
    m_widget->Tick(0.01f);
    EXPECT_NEAR(m_widget->GetPos().x, 0.4f, 1e-6);
    EXPECT_TRUE(mover->IsDone());
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(m_host.log.empty());
}

TEST_F(WidgetMovers, SetImageAppliesItsImageAfterTheDelay) {
    Gfx().AddPicture("pics/later.png", 10, 10);
    m_widget->AddSetImage(0.3f, "pics/later.png");
    m_widget->Tick(0.2f);
    EXPECT_FALSE(m_widget->HasStateImage(0));
    // The ticks now add up to 0.4 s, past the delay of 0.3; the image is expected after the short
    // tick that follows.
    m_widget->Tick(0.2f);
    m_widget->Tick(0.01f);
    EXPECT_TRUE(m_widget->HasStateImage(0));
}

TEST_F(WidgetMovers, BlockingMoverTurnsInputIntoBlockAll) {
    m_widget->SetEventScript(ui::kEventLmbClick, "Click()");
    // Start and end are equal, so the widget stays under the point (0.05, 0.05) and only the mover
    // can explain the refused press.
    m_widget->AddMove(0.0f, 1.0f, {0.0f, 0.0f}, {0.0f, 0.0f});
    EXPECT_TRUE(m_widget->IsInputBlockedByMover());
    EXPECT_FALSE(m_widget->OnMouseDown({0.05f, 0.05f}, 0));
    m_widget->SetBlockAll(true);
    EXPECT_TRUE(m_widget->OnMouseDown({0.05f, 0.05f}, 0));
    EXPECT_TRUE(m_host.log.empty());
}

// Shared by the whole process, since the handler is registered with a null user pointer; a test
// must zero it before counting.
int g_moversDone = 0;
bool CountMoversDone(void*, int32_t, ui::UIWidget*) {
    ++g_moversDone;
    return true;
}

TEST_F(WidgetMovers, LastMoverGoneFiresItsEventOnce) {
    g_moversDone = 0;
    m_widget->SetEventHandler(ui::kEventMoversDone, {&CountMoversDone, nullptr});
    m_widget->AddMove(0.0f, 0.1f, {0.0f, 0.0f}, {0.1f, 0.0f});
    m_widget->AddMove(0.0f, 0.1f, {0.1f, 0.0f}, {0.2f, 0.0f});
    // One second of ticks against 0.2 s of movement: the idle ticks at the end show that the event
    // doesn't repeat once the list is empty.
    for (int i = 0; i < 20; ++i) m_widget->Tick(0.05f);
    EXPECT_NEAR(m_widget->GetPos().x, 0.2f, 1e-6);
    EXPECT_EQ(g_moversDone, 1);
}

// A particle system whose particles live for a given number of advances.
class CountingParticles : public ui::MoverParticles {
public:
    int32_t GetGroupCount() const override { return 1; }
    int32_t GetEmissionCount(int32_t) const override { return 3; }
    // All emitted particles die together when the life runs out.
    int32_t GetLiveCount(int32_t) const override { return m_life > 0 ? m_emitted : 0; }
    void Emit(int32_t, const math::Vec2&) override { ++m_emitted; }
    // Life counts calls and ignores the time passed, so the length of a tick doesn't change when
    // the particles die.
    void Advance(float) override { --m_life; }
    void Draw(const math::Vec2&, float) override {}

    static int s_life;
    int32_t m_emitted = 0;
    // Copied at construction, so s_life must be set before the mover creates its particles.
    int32_t m_life = s_life;
};
int CountingParticles::s_life = 0;

std::unique_ptr<ui::MoverParticles> MakeCounting(const std::string&) { return std::make_unique<CountingParticles>(); }

TEST_F(WidgetMovers, ParticleMoverStaysUntilItsParticlesDie) {
    ui::SetMoverParticlesMaker(&MakeCounting);
    CountingParticles::s_life = 6;
    auto* part = static_cast<ui::UIPart*>(m_widget->AddPart(0.0f, 0.1f, "sparkle.lua"));
    EXPECT_FALSE(part->BlocksInput());
    int ticks = 0;
    // The cap of 50 ends the loop even if the mover never leaves; the checks below then fail
    // instead of the test hanging.
    while (m_widget->HasMovers() && ticks < 50) {
        m_widget->Tick(0.05f);
        ++ticks;
    }
    // The maker is a global setting, so it's cleared before the checks and can't reach later
    // tests.
    ui::SetMoverParticlesMaker(nullptr);
    EXPECT_FALSE(m_widget->HasMovers());
    EXPECT_GT(ticks, 5);   // the duration alone would end after three ticks
    EXPECT_LT(ticks, 50);
}

}  // namespace
