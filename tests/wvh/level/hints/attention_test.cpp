// The attention arrow: placed over a prop, an actor or another object by the rule of its kind,
// found through the controller's alias and rename maps, hidden by an empty name and left
// where it was by a name that matches nothing.
#include <gtest/gtest.h>

#include "tests/wvh/level/hints/hint_fixture.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace hinttest {
namespace {

constexpr float kZoom = 2.0f;
const math::Vec2 kCamera(0.1f, 0.05f);

class AttentionTest : public HintTest {
protected:
    void SetUp() override {
        HintTest::SetUp();
        level->SetCamera(kCamera, kZoom);
    }
    // The arrow's size at the zoom and its top-left corner for a bottom centre at the point.
    static math::Vec2 Size() { return math::Vec2(kArrowWidth * kZoom, kArrowHeight * kZoom); }
    static math::Vec2 CornerFor(const math::Vec2& bottomCentre) {
        return bottomCentre - math::Vec2(Size().x * 0.5f, Size().y);
    }
    void ExpectArrowAt(const math::Vec2& corner) {
        const ui::UISprite& arrow = level->GetAttentionArrow();
        EXPECT_TRUE(level->IsAttentionShown());
        EXPECT_NEAR(arrow.GetPosition().x, corner.x, 1e-5f);
        EXPECT_NEAR(arrow.GetPosition().y, corner.y, 1e-5f);
        EXPECT_NEAR(arrow.GetDrawSize().x, Size().x, 1e-5f);
        EXPECT_NEAR(arrow.GetDrawSize().y, Size().y, 1e-5f);
        EXPECT_EQ(arrow.GetColor(), 0xFFFFFFFFu);
        EXPECT_EQ(arrow.GetRotation(), 0.0f);
    }
};

TEST_F(AttentionTest, TheArrowStandsOverTheObjectByTheRuleOfItsKind) {
    wvh::WVHProp* counter = Prop("Counter", 3, 4);
    wvh::WVHObj* heroine = Make("ACTOR", "Heroine", 5, 6);
    wvh::WVHObj* plant = Make("DECO", "Plant", 7, 8);
    ASSERT_TRUE(counter && heroine && plant);

    // A prop: the middle of what it draws (a prop without figure draws at its anchor).
    level->SetAttention("counter");
    ExpectArrowAt(CornerFor((counter->GetAnchor() - kCamera) * kZoom));

    // An actor: over the middle of its figure's box, measured from a tile below its position
    // (a figure without a rig answers the unit box).
    level->SetAttention("Heroine");
    math::Vec2 min(0.0f, 0.0f);
    math::Vec2 max(0.0f, 0.0f);
    static_cast<wvh::WVHActor*>(heroine)->GetFigure().GetBounds(min, max);
    const math::Vec2 feet = heroine->GetPosition() + min +
                            math::Vec2(level->GetTileWidth() * 0.5f + (max.x - min.x) * 0.5f, level->GetTileHeight());
    ExpectArrowAt(CornerFor((feet - kCamera) * kZoom));

    // Anything else: its position.
    level->SetAttention("Plant");
    ExpectArrowAt(CornerFor((plant->GetPosition() - kCamera) * kZoom));
}

TEST_F(AttentionTest, AnEmptyNameHidesTheArrowAndAnUnknownNameLeavesItWhereItWas) {
    wvh::WVHObj* plant = Make("DECO", "Plant", 7, 8);
    ASSERT_NE(plant, nullptr);
    EXPECT_FALSE(level->IsAttentionShown());
    level->SetAttention("Teapot");
    EXPECT_FALSE(level->IsAttentionShown());

    level->SetAttention("Plant");
    const math::Vec2 corner = CornerFor((plant->GetPosition() - kCamera) * kZoom);
    ExpectArrowAt(corner);
    // Neither a camera move nor an unknown name moves it.
    level->SetCamera(math::Vec2(0.3f, 0.2f), 1.0f);
    level->SetAttention("Teapot");
    level->SetCamera(kCamera, kZoom);
    ExpectArrowAt(corner);

    level->SetAttention("");
    EXPECT_FALSE(level->IsAttentionShown());
    level->SetAttention("Teapot");
    EXPECT_FALSE(level->IsAttentionShown());
}

TEST_F(AttentionTest, ANameGoesThroughTheControllersAliasThenItsRename) {
    wvh::WVHProp* oven = Prop("Oven", 2, 2);
    wvh::WVHProp* mixer = Prop("Mixer", 6, 2);
    ASSERT_TRUE(oven && mixer);
    Controller().RecordPropAlias("Kettle", "Oven");
    level->SetAttention("Kettle");
    ExpectArrowAt(CornerFor((oven->GetAnchor() - kCamera) * kZoom));

    // The oven was replaced by the mixer: the old name still finds what stands there now.
    Controller().RecordPropRename("Oven", "Mixer");
    level->SetAttention("Kettle");
    ExpectArrowAt(CornerFor((mixer->GetAnchor() - kCamera) * kZoom));
    level->SetAttention("Oven");
    ExpectArrowAt(CornerFor((mixer->GetAnchor() - kCamera) * kZoom));
}

}  // namespace
}  // namespace hinttest
