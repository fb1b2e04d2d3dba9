// "create" and "delete": level objects made and removed by an actor's set, at once or fading
// over one second, and what a fade does when the level deletes its object first.

#include <gtest/gtest.h>

#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/objects/placement/level_action_fixture.h"
#include "wvh/objects/actions/wvh_level_object_actions.h"

namespace levelactiontest {
namespace {

class LevelObjectActionTest : public LevelActionTest {
protected:
    // The screen size is shared by the whole process and some tests here change it, so it is kept
    // for TearDown to put back.
    void SetUp() override {
        LevelActionTest::SetUp();
        m_screen = math::GetScreenMetrics();
    }
    void TearDown() override {
        math::SetScreenSize(m_screen.width, m_screen.height);
        LevelActionTest::TearDown();
    }

    // The objects of that data name, in list order.
    std::vector<wvh::WVHObj*> Named(const std::string& name) {
        std::vector<wvh::WVHObj*> found;
        level.FindObjectsByName(name, found);
        return found;
    }
    // Makes an object of type "base" through the factory, so that a test can have one that shares
    // a prop's name but not its type. The level owns it; the returned pointer is valid until the
    // level deletes it.
    wvh::WVHObj* Base(const std::string& name, int32_t x, int32_t y) {
        std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName("base", &level, name);
        wvh::WVHObj* object = made.get();
        object->SetTilePosition(x, y);
        level.AddObject(std::move(made));
        return object;
    }
    static float Alpha(const wvh::WVHObj& object) { return ColorAlphaF(object.GetColor()); }
    // The sets under test end with set_flag[after], so this flag shows that the action before it
    // has finished and the queue moved on.
    bool RanOn() const { return level.HasFlag(names::HashedName("after")); }

private:
    math::ScreenMetrics m_screen;
};

TEST_F(LevelObjectActionTest, CreateWithTypeAndNameStandsOnTheOwnersTileAndShowsAtOnce) {
    math::SetScreenSize(1024.0f, 600.0f);
    hero->SetTilePosition(2, 3);
    hero->SetYOffset(0.05f);
    // Two parameters only: the tile and the offset come from the owner, and with no fade the whole
    // set finishes within this one frame.
    Run("create[prop, crate], set_flag[after]");
    const std::vector<wvh::WVHObj*> made = Named("crate");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->IsProp());
    EXPECT_EQ(made[0]->GetTileX(), 2);
    EXPECT_EQ(made[0]->GetTileY(), 3);
    // The owner's offset is in level units already: taken as it is.
    EXPECT_FLOAT_EQ(made[0]->GetYOffset(), 0.05f);
    // Added fully transparent, it became opaque when the finished action was disposed, and
    // the set went on at once.
    EXPECT_EQ(made[0]->GetColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(RanOn());
}

TEST_F(LevelObjectActionTest, CreateWithAFadeFadesInOverOneSecond) {
    math::SetScreenSize(1024.0f, 600.0f);
    // The parameters are type, name, x, y, offset and fade. On the 600-high screen the offset 0.1
    // becomes 0.1 * 768 / 600 = 0.128.
    Run("create[base, rock, 4, 1, 0.1, 1], set_flag[after]");
    const std::vector<wvh::WVHObj*> made = Named("rock");
    ASSERT_EQ(made.size(), 1u);
    wvh::WVHObj* rock = made[0];
    EXPECT_EQ(rock->GetTileX(), 4);
    EXPECT_EQ(rock->GetTileY(), 1);
    // A written offset is in design units, those of the 768-high screen.
    EXPECT_FLOAT_EQ(rock->GetYOffset(), 0.1f * 768.0f / 600.0f);
    // Run's frame has no length, so the fade has begun but not moved, and set_flag has to wait
    // behind it.
    EXPECT_FLOAT_EQ(Alpha(*rock), 0.0f);
    EXPECT_FALSE(RanOn());

    Frame(0.5f);
    EXPECT_NEAR(Alpha(*rock), 0.5f, 0.01f);
    EXPECT_FALSE(RanOn());
    // 0.99 seconds have now passed, so the fade is still just short of its end.
    Frame(0.49f);
    EXPECT_NEAR(Alpha(*rock), 0.99f, 0.01f);
    Frame(0.02f);  // the countdown falls below 0
    EXPECT_EQ(rock->GetColor(), 0xFFFFFFFFu);
    // One more frame gives the queue its turn to run set_flag before the flag is checked.
    Frame(0.0f);
    EXPECT_TRUE(RanOn());
    EXPECT_TRUE(IsIdle(*hero));
}

// The rock is looked up by name each time instead of being kept in a pointer, since it is deleted
// halfway through the test.
TEST_F(LevelObjectActionTest, CreateWhoseObjectIsDeletedMidFadeEndsQuietly) {
    Run("create[base, rock, 4, 1, 0, 1], set_flag[after]");
    ASSERT_EQ(Named("rock").size(), 1u);
    Frame(0.3f);
    // This only marks the rock. The level deletes it at the start of the next frame, before the
    // objects tick, so the running fade meets the loss in that same frame.
    Named("rock")[0]->RequestRemove();
    Frame(0.1f);  // the level deletes it; the fade finds it gone
    EXPECT_TRUE(Named("rock").empty());
    Frame(0.0f);
    Frame(0.0f);
    EXPECT_TRUE(RanOn());
    EXPECT_TRUE(IsIdle(*hero));
}

TEST_F(LevelObjectActionTest, MalformedOrUnknownCreationsMakeNothingAndTheSetGoesOn) {
    // The message belongs to a wrong number of parameters: 1, 3, 4 and 7 are refused, while the
    // tests above use 2 and 6. An unknown type or prop has a valid count, so nothing is made and
    // this message is not logged.
    const struct {
        const char* set;
        bool message;
    } cases[] = {
        {"create[base, rock, 4]", true},
        {"create[base, rock, 4, 1]", true},
        {"create[base]", true},
        {"create[base, rock, 4, 1, 0, 1, 9]", true},
        {"create[no_such_kind, rock]", false},
        {"create[prop, no_such_prop]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // Cleared for each case, or the flag from the case before would make RanOn true by itself.
        level.SetFlag(names::HashedName("after"), false);
        // Comparing counts catches an object added under whatever name.
        const size_t before = level.GetObjects().Count();
        testsupport::LogCapture log;
        Run(std::string(c.set) + ", set_flag[after]");
        EXPECT_EQ(level.GetObjects().Count(), before);
        EXPECT_EQ(log.Contains("create[] requires at least 2 parameters: Type, Name, X, Y, YOffset, [Fade?]"),
                  c.message);
        EXPECT_TRUE(RanOn());
    }
}

// The type is matched without regard to case, as "Prop" here, "PROP" and "prop" below all reach
// the crates, whereas the name must match exactly.
TEST_F(LevelObjectActionTest, DeleteRemovesTheObjectsOfThatTypeAndExactName) {
    wvh::WVHProp* crateA = AddProp("crate", 1, 1);
    wvh::WVHProp* crateB = AddProp("crate", 2, 1);
    ASSERT_NE(crateA, nullptr);
    ASSERT_NE(crateB, nullptr);
    Base("crate", 3, 1);  // same name, another type
    ASSERT_NE(AddProp("lamp", 4, 1), nullptr);
    Run("delete[Prop, crate], set_flag[after]");
    // Without a fade both crates are marked in Run's own frame. They still exist here, so the
    // pointers can be read; after the next frame they can't.
    EXPECT_TRUE(crateA->IsRemoveRequested());
    EXPECT_TRUE(crateB->IsRemoveRequested());
    EXPECT_TRUE(RanOn());
    Frame(0.0f);
    const std::vector<wvh::WVHObj*> left = Named("crate");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_FALSE(left[0]->IsProp());
    EXPECT_EQ(Named("lamp").size(), 1u);
    // The exact name: "Crate" is another name here.
    Run("delete[base, Crate]");
    // Any removal asked for would be carried out in this frame, so the count below proves that
    // none was.
    Frame(0.0f);
    EXPECT_EQ(Named("crate").size(), 1u);
}

TEST_F(LevelObjectActionTest, DeleteWithAFadeFadesOutThenRemoves) {
    wvh::WVHProp* crateA = AddProp("crate", 1, 1);
    wvh::WVHProp* crateB = AddProp("crate", 2, 1);
    ASSERT_NE(crateA, nullptr);
    ASSERT_NE(crateB, nullptr);
    wvh::WVHObj* other = Base("crate", 3, 1);
    Run("delete[PROP, crate, 1], set_flag[after]");
    EXPECT_FALSE(crateA->IsRemoveRequested());
    EXPECT_FALSE(RanOn());
    // A quarter of the second has passed, so the alpha is 1 - 0.25 = 0.75 for both crates. The
    // base object of the same name keeps its full colour.
    Frame(0.25f);
    EXPECT_NEAR(Alpha(*crateA), 0.75f, 0.01f);
    EXPECT_NEAR(Alpha(*crateB), 0.75f, 0.01f);
    EXPECT_EQ(other->GetColor(), 0xFFFFFFFFu);
    // The total is 0.95 seconds, leaving 0.05 of the alpha. The crates are marked only when the
    // time has run out, which the next frame brings about at 1.05.
    Frame(0.7f);
    EXPECT_NEAR(Alpha(*crateB), 0.05f, 0.01f);
    EXPECT_FALSE(crateA->IsRemoveRequested());
    Frame(0.1f);
    EXPECT_TRUE(crateA->IsRemoveRequested());
    EXPECT_TRUE(crateB->IsRemoveRequested());
    Frame(0.0f);
    Frame(0.0f);
    // The one left is the base object.
    EXPECT_EQ(Named("crate").size(), 1u);
    EXPECT_TRUE(RanOn());
}

TEST_F(LevelObjectActionTest, DeleteFadeSkipsAnObjectTheLevelDeletedMeanwhile) {
    wvh::WVHProp* crateA = AddProp("crate", 1, 1);
    wvh::WVHProp* crateB = AddProp("crate", 2, 1);
    ASSERT_NE(crateA, nullptr);
    ASSERT_NE(crateB, nullptr);
    Run("delete[prop, crate, 1], set_flag[after]");
    Frame(0.2f);
    crateA->RequestRemove();
    // From here crateA points to a deleted object and must not be used again. The time so far is
    // 0.4, so crateB has an alpha of 0.6: losing one object does not disturb the fade of the
    // other.
    Frame(0.2f);  // crateA is deleted by the level here
    ASSERT_EQ(Named("crate").size(), 1u);
    EXPECT_NEAR(Alpha(*crateB), 0.6f, 0.01f);
    // Takes the total to 1.1 seconds, past the end of the fade.
    Frame(0.7f);
    EXPECT_TRUE(crateB->IsRemoveRequested());
    Frame(0.0f);
    Frame(0.0f);
    EXPECT_TRUE(Named("crate").empty());
    EXPECT_TRUE(RanOn());
}

TEST_F(LevelObjectActionTest, DeleteWithOneParameterLogsAndTheSetGoesOn) {
    ASSERT_NE(AddProp("crate", 1, 1), nullptr);
    testsupport::LogCapture log;
    Run("delete[prop], set_flag[after]");
    EXPECT_TRUE(log.Contains("remove[] requires 2 parameters: Type, Name"));
    EXPECT_TRUE(RanOn());
    // Gives the level a chance to carry out a removal, so a crate still there afterwards was never
    // marked.
    Frame(0.0f);
    EXPECT_EQ(Named("crate").size(), 1u);
}

}  // namespace
}  // namespace levelactiontest
