// The prop wait-timer actions asking the HUD for a real mini timer: the plain timer draws the
// first look filling with the action's own countdown, the interactive one the second look
// holding its OK share, and each timer goes when its action ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/wvh/ui/bubble/mini_timer_sprites.h"
#include "wvh/data/object_tables.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actions/prop/wvh_prop_wait_actions.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/hud/wvh_mini_timer.h"

namespace timer_action_test {

using Draw = testsupport::RecordingGraphics::Draw;

// Makes the timers the way the HUD does, on a panel of its own, and keeps an eye on the
// last one made.
class TimerHUD : public wvh::WVHGameUI {
public:
    explicit TimerHUD(wvh::WVHLevel* level) : WVHGameUI(level), m_OwnPanel(nullptr, "gamescreen") {}

    std::unique_ptr<wvh::WVHMiniTimerBase> CreateMiniTimer(const std::string& name, math::Counter* countdown,
                                                           const math::Vec2& position, int32_t kind,
                                                           float extra) override {
        auto timer = std::make_unique<wvh::WVHMiniTimer>(&m_OwnPanel, name, countdown, position, kind != 0, extra);
        made = timer.get();
        ++count;
        return timer;
    }

    ui::UIWidget m_OwnPanel;
    wvh::WVHMiniTimer* made = nullptr;
    int count = 0;
};

// A level whose HUD is the test's; its own comes back for the teardown.
class TimerLevel : public wvh::WVHLevel {
public:
    ~TimerLevel() override {
        m_Objects.Clear();
        EndHUDLoan();
    }
    void UseHUD(wvh::WVHGameUIBase* hud) { LendHUD(hud); }
};

class TimerActionTest : public timertest::MiniTimerSpritesTest {
protected:
    void SetUp() override {
        MiniTimerSpritesTest::SetUp();
        WriteFile(wvh::WVHPropData::kFileName, "Props = { { Name = 'Oven', States = 'cold, burnt, done' } }\n");
        WriteFile(wvh::WVHPropStateData::kFileName,
                  "PropStates = { { Name = 'cold' }, { Name = 'burnt' }, { Name = 'done' } }\n");
        wvh::WVHPropData::Instance().Load();
        wvh::WVHPropStateData::Instance().Load();
        m_Level = std::make_unique<TimerLevel>();
        m_hud = std::make_unique<TimerHUD>(m_Level.get());
        m_Level->UseHUD(m_hud.get());
        std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName("PROP", m_Level.get(), "Oven");
        m_oven = dynamic_cast<wvh::WVHProp*>(made.get());
        ASSERT_NE(m_oven, nullptr);
        m_Level->AddObject(std::move(made));
    }
    void TearDown() override {
        m_Level.reset();
        m_hud.reset();
        MiniTimerSpritesTest::TearDown();
    }

    // Draws the running action's timer; the draws made.
    std::vector<Draw> DrawAction() {
        Gfx().ClearRecord();
        wvh::WVHPropAction* action = m_oven->GetCurrentAction();
        EXPECT_NE(action, nullptr);
        if (action) action->Render({0.0f, 0.0f}, 1.0f);
        return Gfx().Draws();
    }

    std::unique_ptr<TimerLevel> m_Level;
    std::unique_ptr<TimerHUD> m_hud;
    wvh::WVHProp* m_oven = nullptr;
};

TEST_F(TimerActionTest, PlainTimerFillsTheFaceWithItsCountdown) {
    m_oven->AddActions("wait_timer[4]", nullptr, "test");
    m_oven->Tick(0.0f);
    ASSERT_EQ(m_hud->count, 1);
    ASSERT_NE(m_hud->made, nullptr);
    EXPECT_FALSE(m_hud->made->IsSecondStyle());

    m_oven->Tick(2.0f);
    const std::vector<Draw> draws = DrawAction();
    ASSERT_EQ(draws.size(), 3u) << "dial, face, hand";
    ASSERT_NE(draws[1].texture0, nullptr);
    EXPECT_EQ(draws[1].texture0->GetName(), "timer/face.png");
    // Half-way: the right half of the face, as wide as half the dial.
    const float dialLeft = draws[0].Bounds().left;
    EXPECT_NEAR(draws[1].Bounds().left - dialLeft, 20.0f, 0.5f);
    EXPECT_NEAR(draws[1].Bounds().right - dialLeft, 40.0f, 0.5f);

    // The action ends with its countdown and lets the timer go.
    for (int i = 0; i < 6 && m_oven->GetCurrentAction(); ++i) m_oven->Tick(0.5f);
    EXPECT_EQ(m_oven->GetCurrentAction(), nullptr);
    EXPECT_EQ(m_hud->count, 1);
}

TEST_F(TimerActionTest, InteractiveTimerShowsThirdsAndKeepsItsShare) {
    m_oven->AddActions("wait_timer_interactive[10, 0.5, burnt, done]", nullptr, "test");
    m_oven->Tick(0.0f);
    ASSERT_NE(m_hud->made, nullptr);
    EXPECT_TRUE(m_hud->made->IsSecondStyle());
    EXPECT_FLOAT_EQ(m_hud->made->GetExtra(), 0.5f);

    m_oven->Tick(4.0f);  // progress 0.4: the second third
    const std::vector<Draw> draws = DrawAction();
    ASSERT_EQ(draws.size(), 3u) << "dial, third, hand";
    EXPECT_EQ(draws[1].texture0, nullptr);
    ASSERT_FALSE(draws[1].vertices.empty());
    EXPECT_EQ(draws[1].vertices[0].colour, 0x80FFFFFFu);
    // The second third hangs from the dial's centre down to its rim.
    EXPECT_NEAR(draws[1].Bounds().top - draws[0].Bounds().top, 30.0f, 0.5f);
    EXPECT_NEAR(draws[1].Bounds().bottom - draws[0].Bounds().top, 60.0f, 0.5f);
}

}  // namespace timer_action_test
