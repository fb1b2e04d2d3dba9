// The hint arrow over the stand-in level: props without figures (their render bounds are
// their anchor), the arrow's 128 x 32 pixel strip of four frames from the sprite registry on
// the recording renderer's 1000 x 500 pixel screen, and clicks through the level's watches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/log_capture.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "tests/support/wvh/stand_in_level.h"
#include "tests/support/wvh/placed_prop.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/sequence/wvh_sequence_helper.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace {

// One frame of the strip in screen units.
constexpr float kArrowWidth = 32.0f / spritetest::kScreenWidth;
// The same 32 pixels are 0.032 of the screen's width but 0.064 of its height, as each axis is
// divided by its own size.
constexpr float kArrowHeight = 32.0f / spritetest::kScreenHeight;

// "Kettle" is what the controller's name map makes of "Shelf".
class MappingController : public testsupport::StandInController {
public:
    // Every other name passes through unchanged, so "Counter" still finds counters and "Nothing"
    // still finds none.
    names::HashedName MapObjectName(const std::string& name) const override {
        return names::HashedName(name == "Kettle" ? std::string("Shelf") : name);
    }
};

// Holds a level, three kinds of prop and a helper without targets; each test places its own props.
// "Counter" and "Teapot" both grant tea, so a search by item has two candidates.
class SequenceHelperTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        WriteFile("infos/props.lua",
                  "Props = {\n"
                  "  { Name = 'Counter', States = 'plain', GrantItem = 'tea' },\n"
                  "  { Name = 'Teapot', States = 'plain', GrantItem = 'tea' },\n"
                  "  { Name = 'Shelf', States = 'plain', GrantItem = 'cake' },\n"
                  "}\n");
        WriteFile("infos/propstates.lua", "PropStates = { { Name = 'plain' } }");
        wvh::WVHPropData::Instance().Load();
        wvh::WVHPropStateData::Instance().Load();
        const std::string layout =
            WriteFile("layout.lua",
                      "Layout = { OriginX = 0.1, OriginY = 0.2, TileWidth = 0.05, TileHeight = 0.04, "
                      "Tiles = '11111|11111|11111|11111|11111' }");
        ASSERT_TRUE(m_Level.LoadLayout(layout));
        Gfx().AddPicture("ui_img/hints/arrow_move_down.png", 128, 32);
        // Four columns and one row cut the 128 x 32 picture into frames of 32 x 32. The set is
        // registered before the helper is made.
        WriteFile("ui_img/hints/sprites.lua",
                  "Sprites = { { Name = 'arrow_move_down', ImageFile = 'ui_img/hints/arrow_move_down.png',\n"
                  "              SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 8 } }");
        ui::SpriteSet::GetInstance().AddSet("ui_img/hints/sprites.lua", true);
        m_helper = std::make_unique<wvh::WVHSequenceHelper>(&m_Level);
    }

    void TearDown() override {
        // The helper holds a pointer to the level, so it goes first. The controller is cleared
        // because a test may have set one that lives only in its own body.
        m_helper.reset();
        m_Level.SetController(nullptr);
        SpriteTest::TearDown();
    }

    wvh::WVHProp* Make(const std::string& kind, int x, int y) { return testsupport::PlaceProp(m_Level, kind, x, y); }

    // The arrow's bottom centre stands at the middle of the prop's render bounds.
    void ExpectArrowAt(wvh::WVHProp* prop) {
        math::Vec2 min;
        math::Vec2 max;
        prop->GetRenderBounds(min, max);
        const ui::UISprite& arrow = m_helper->GetArrow();
        EXPECT_NEAR(arrow.GetDrawSize().x, kArrowWidth, 1e-5f);
        EXPECT_NEAR(arrow.GetDrawSize().y, kArrowHeight, 1e-5f);
        // The arrow's position is its top left corner, hence half a width and a full height are
        // added. For a prop on tile (1, 2) the anchor is (0.175, 0.32), which puts the arrow at
        // (0.159, 0.256).
        EXPECT_NEAR(arrow.GetPosition().x + kArrowWidth * 0.5f, (min.x + max.x) * 0.5f, 1e-5f);
        EXPECT_NEAR(arrow.GetPosition().y + kArrowHeight, (min.y + max.y) * 0.5f, 1e-5f);
        EXPECT_EQ(arrow.GetColor(), 0xFFFFFFFFu);
        EXPECT_EQ(arrow.GetRotation(), 0.0f);
        EXPECT_TRUE(m_helper->IsArrowShown());
        // The timer must still be full, so call this straight after the arrow is shown and before
        // the next Tick.
        EXPECT_FLOAT_EQ(m_helper->GetShowTimer().m_remaining, wvh::WVHSequenceHelper::kShowTime);
    }

    testsupport::StandInLevel m_Level;
    std::unique_ptr<wvh::WVHSequenceHelper> m_helper;
};

TEST_F(SequenceHelperTest, WithoutTargetsItAnswersFalseAndNeverShows) {
    // A list of nulls counts as empty: nothing is shown, and no click watch is left in the level.
    const std::vector<std::vector<wvh::WVHProp*>> lists = {{}, {nullptr, nullptr}};
    for (const auto& list : lists) {
        EXPECT_FALSE(m_helper->SetTargets(list)) << list.size();
        EXPECT_TRUE(m_helper->IsFinished());
        EXPECT_FALSE(m_helper->IsArrowShown());
        m_helper->Tick(0.5f);
        EXPECT_FALSE(m_helper->IsArrowShown());
        EXPECT_EQ(m_Level.CountClickWatches(), 0u);
    }
}

TEST_F(SequenceHelperTest, AClickOnTheCurrentTargetMovesTheArrowOn) {
    wvh::WVHProp* counter = Make("Counter", 1, 2);
    wvh::WVHProp* shelf = Make("Shelf", 3, 4);
    ASSERT_TRUE(counter && shelf);
    // The leading null is dropped, so the counter gets index 0 and the shelf index 1.
    ASSERT_TRUE(m_helper->SetTargets({nullptr, counter, shelf}));
    EXPECT_EQ(m_helper->GetTargets(), (std::vector<wvh::WVHProp*>{counter, shelf}));
    EXPECT_EQ(m_helper->GetCurrentTarget(), counter);
    ExpectArrowAt(counter);
    EXPECT_EQ(m_Level.CountClickWatches(), 1u);

    // A click on a prop no watch names changes nothing.
    EXPECT_FALSE(m_Level.ClickWatchedProp(shelf));
    EXPECT_EQ(m_helper->GetCurrentIndex(), 0);

    // Uses up a second of the show time, so that the full timer checked over the shelf proves the
    // click restarted it.
    m_helper->Tick(1.0f);
    ASSERT_TRUE(m_Level.ClickWatchedProp(counter));
    EXPECT_EQ(m_helper->GetCurrentIndex(), 1);
    ExpectArrowAt(shelf);
    // There is one watch at a time: the used one is gone and the new one names the shelf.
    EXPECT_EQ(m_Level.CountClickWatches(), 1u);

    ASSERT_TRUE(m_Level.ClickWatchedProp(shelf));
    EXPECT_TRUE(m_helper->IsFinished());
    EXPECT_FALSE(m_helper->IsArrowShown());
    EXPECT_EQ(m_Level.CountClickWatches(), 0u);
    // Finished: later calls change nothing.
    m_helper->OnTargetClicked(shelf);
    // The index stops at 2, the number of targets, which is the finished state. A further click
    // must not push it past that.
    EXPECT_EQ(m_helper->GetCurrentIndex(), 2);
    EXPECT_FALSE(m_helper->IsArrowShown());
}

TEST_F(SequenceHelperTest, TheArrowHidesAfterFiveSecondsUntilAnObjectOfTheWatchedNameIsClicked) {
    wvh::WVHProp* counter = Make("Counter", 1, 2);
    wvh::WVHProp* other = Make("Counter", 4, 4);
    wvh::WVHProp* shelf = Make("Shelf", 3, 4);
    ASSERT_TRUE(m_helper->SetTargets({counter, shelf}));
    // The arrow bounces through its four frames, eight a second.
    EXPECT_EQ(m_helper->GetArrow().GetFrame(), 0);
    // A quarter of a second at eight frames a second is two frames.
    m_helper->Tick(0.25f);
    EXPECT_EQ(m_helper->GetArrow().GetFrame(), 2);
    // This brings the total to 4.9 seconds, just short of the limit; the next 0.2 makes 5.1 and
    // hides the arrow.
    m_helper->Tick(4.65f);
    EXPECT_TRUE(m_helper->IsArrowShown());
    m_helper->Tick(0.2f);
    EXPECT_FALSE(m_helper->IsArrowShown());
    m_helper->Tick(10.0f);
    EXPECT_FALSE(m_helper->IsArrowShown());

    // Another counter renews the watch and shows the arrow over the target again.
    ASSERT_TRUE(m_Level.ClickWatchedProp(other));
    EXPECT_EQ(m_helper->GetCurrentIndex(), 0);
    ExpectArrowAt(counter);
    EXPECT_EQ(m_Level.CountClickWatches(), 1u);
    m_helper->Tick(5.5f);
    EXPECT_FALSE(m_helper->IsArrowShown());
    // Hiding the arrow does not drop the watch: the right click still moves on to the shelf, and
    // the arrow comes back there.
    ASSERT_TRUE(m_Level.ClickWatchedProp(counter));
    ExpectArrowAt(shelf);
}

TEST_F(SequenceHelperTest, InitByKindPointsAtTheFirstPropOfTheMappedKind) {
    wvh::WVHProp* first = Make("Counter", 1, 2);
    // A second counter, added later, shows that the search stops at the first match.
    Make("Counter", 2, 2);
    wvh::WVHProp* shelf = Make("Shelf", 3, 4);
    MappingController controller;
    m_Level.SetController(&controller);
    struct Case {
        const char* kind;
        wvh::WVHProp* target;  // null: canceled
    };
    const Case cases[] = {{"Counter", first}, {"Kettle", shelf}, {"Nothing", nullptr}};
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        // A fresh helper for each case, so no targets carry over and the canceled case has to find
        // its list empty.
        wvh::WVHSequenceHelper helper(&m_Level);
        EXPECT_EQ(helper.Init(std::string(c.kind)), c.target != nullptr) << c.kind;
        if (c.target) {
            EXPECT_EQ(helper.GetTargets(), std::vector<wvh::WVHProp*>{c.target}) << c.kind;
            EXPECT_TRUE(helper.IsArrowShown()) << c.kind;
        } else {
            EXPECT_TRUE(log.Contains("Could not find a prop Nothing so the sequence helper was canceled."))
                << log.Text();
            EXPECT_TRUE(helper.GetTargets().empty());
        }
    }
}

TEST_F(SequenceHelperTest, InitByItemsPointsAtTheFirstGranterOfEachItemOrCancelsAll) {
    wvh::WVHProp* counter = Make("Counter", 1, 2);
    // The teapot grants tea as well but joined the level after the counter, so it is never chosen.
    Make("Teapot", 2, 2);
    wvh::WVHProp* shelf = Make("Shelf", 3, 4);
    names::HashedNameList items;
    // Repeated items are kept: tea twice gives the counter twice, as two separate steps.
    items.Parse("tea, cake, tea");
    ASSERT_TRUE(m_helper->Init(items));
    EXPECT_EQ(m_helper->GetTargets(), (std::vector<wvh::WVHProp*>{counter, shelf, counter}));
    ExpectArrowAt(counter);

    // Tea and cake have granters but soup has none. One missing item cancels the whole list,
    // including the targets left from the Init before.
    items.Parse("tea, soup, cake");
    testsupport::LogCapture log;
    EXPECT_FALSE(m_helper->Init(items));
    EXPECT_TRUE(m_helper->GetTargets().empty());
    EXPECT_TRUE(m_helper->IsFinished());
    EXPECT_FALSE(m_helper->IsArrowShown());
    EXPECT_TRUE(
        log.Contains("Could not find a prop which provides item soup so the sequence helper was canceled. "
                     "(tea, soup, cake)"))
        << log.Text();

    // An empty item list is refused like an empty target list.
    EXPECT_FALSE(m_helper->Init(names::HashedNameList()));
}

}  // namespace
