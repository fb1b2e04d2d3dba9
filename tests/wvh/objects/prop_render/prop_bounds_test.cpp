// The prop's measured bounds on screen, the hit test built on them (or on the drawn objects)
// and the attach points of widgets placed over the prop.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/log_capture.h"
#include "tests/wvh/objects/prop_render/prop_fixture.h"
#include "wvh/data/object_tables.h"

namespace {

using propdrawtest::PropDrawTest;

// The measured bounds are offsets from the anchor in screen units. Only the anchor goes through
// the view (minus the view offset, times the zoom) and the offsets are added as they stand. At
// zoom 2 the drawn box is still 0.03 - (-0.02) = 0.05 wide.
TEST_F(PropDrawTest, RenderBoundsFollowTheAnchorThroughTheView) {
    auto prop = Make("Crate");
    ASSERT_NE(prop, nullptr);
    prop->SetMeasuredBounds({-0.02f, -0.1f}, {0.03f, 0.0f});
    level.SetView({0.05f, 0.1f}, 2.0f);
    math::Vec2 min;
    math::Vec2 max;
    prop->GetRenderBounds(min, max);
    const math::Vec2 anchor = (prop->GetAnchor() - math::Vec2{0.05f, 0.1f}) * 2.0f;
    EXPECT_FLOAT_EQ(min.x, anchor.x - 0.02f);
    EXPECT_FLOAT_EQ(min.y, anchor.y - 0.1f);
    EXPECT_FLOAT_EQ(max.x, anchor.x + 0.03f);
    EXPECT_FLOAT_EQ(max.y, anchor.y);

    // The hit test takes level points through the same view; the edges count.
    const auto levelPoint = [&](const math::Vec2& screen) { return screen / 2.0f + math::Vec2{0.05f, 0.1f}; };
    EXPECT_TRUE(prop->HitTest(levelPoint(min)));
    EXPECT_TRUE(prop->HitTest(levelPoint(max)));
    EXPECT_TRUE(prop->HitTest(levelPoint((min + max) * 0.5f)));
    // A step of 0.002 on screen is 0.001 in the level at zoom 2, just past the right edge. The
    // next check does the same above the top edge, since y grows downwards.
    EXPECT_FALSE(prop->HitTest(levelPoint(max + math::Vec2{0.002f, 0.0f})));
    EXPECT_FALSE(prop->HitTest(levelPoint(min - math::Vec2{0.0f, 0.002f})));
}

TEST_F(PropDrawTest, WithVAnimCollisionOnlyTheDrawnObjectsAreHit) {
    auto prop = Make("Picky");
    ASSERT_NE(prop, nullptr);
    // Bounds wide enough to take everything: the objects decide all the same.
    prop->SetMeasuredBounds({-1.0f, -1.0f}, {1.0f, 1.0f});
    // The prop has to be rendered first: the hit test and the checks below read the box as it was
    // last drawn.
    prop->Render({0.0f, 0.0f}, 1.0f);
    const auto* box = prop->GetAnimation().FindObject(names::HashedName("box").hash);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsDrawn());
    EXPECT_TRUE(prop->HitTest((box->GetRenderedMin() + box->GetRenderedMax()) * 0.5f));
    EXPECT_TRUE(prop->HitTest(box->GetRenderedMax()));
    // This point is still well inside the bounds of one unit around the anchor, so a miss here
    // proves that the measured bounds play no part for this kind.
    EXPECT_FALSE(prop->HitTest(box->GetRenderedMax() + math::Vec2{0.01f, 0.01f}));
}

// The name before the brackets picks a point on the prop's bounds, the name inside them the point
// of the widget laid on it. For "Right[Right]" the prop's point is (0.4, 0.2) and the widget's is
// (0.1, 0.02) from its top left, so the widget goes to (0.3, 0.18).
TEST_F(PropDrawTest, WidgetAttachPointsPlaceTheWidgetOnTheDrawnBounds) {
    // Bounds on screen: (0.2, 0.1) to (0.4, 0.3); the widget is 0.1 x 0.04.
    const math::Vec2 size{0.1f, 0.04f};
    struct Case {
        const char* anchor;
        float x, y;
    };
    const Case cases[] = {
        {"LeftTop[LeftTop]", 0.2f, 0.1f},
        {"Top[Top]", 0.3f - 0.05f, 0.1f},
        {"RightTop[RightTop]", 0.4f - 0.1f, 0.1f},
        {"Left[Left]", 0.2f, 0.2f - 0.02f},
        {"Center[Center]", 0.3f - 0.05f, 0.2f - 0.02f},
        {"Right[Right]", 0.4f - 0.1f, 0.2f - 0.02f},
        {"LeftBottom[LeftBottom]", 0.2f, 0.3f - 0.04f},
        {"Bottom[Bottom]", 0.3f - 0.05f, 0.3f - 0.04f},
        {"RightBottom[RightBottom]", 0.4f - 0.1f, 0.3f - 0.04f},
        {"RIGHTBOTTOM[rightbottom]", 0.4f - 0.1f, 0.3f - 0.04f},
        // The widget's bottom centre on the prop's top centre: a label over the prop.
        {"top[BOTTOM]", 0.3f - 0.05f, 0.1f - 0.04f},
    };
    for (const Case& c : cases) {
        // The anchor string belongs to the kind's record, so each case rewrites the table and
        // loads it again before the prop is made.
        WriteFile("infos/props.lua", std::string("Props = { { Name = 'Crate', BaseAnim = 'crate', States = "
                                                 "'CrateIdle', WidgetAnchor = '") +
                                         c.anchor + "' } }\n");
        wvh::WVHPropData::Instance().Load();
        auto prop = Make("Crate");
        ASSERT_NE(prop, nullptr);
        const math::Vec2 anchor = prop->GetAnchor();
        // Taking the anchor off turns the wanted screen box into the offsets the prop stores. No
        // view is set in this test, so the anchor must come out on screen where it is in the
        // level.
        prop->SetMeasuredBounds(math::Vec2{0.2f, 0.1f} - anchor, math::Vec2{0.4f, 0.3f} - anchor);
        // The start value is far from every expected position, so a call that leaves it untouched
        // fails.
        math::Vec2 position{9.0f, 9.0f};
        testsupport::LogCapture log;
        prop->GetWidgetAttachPosition(position, size);
        EXPECT_NEAR(position.x, c.x, 1e-5f) << c.anchor;
        EXPECT_NEAR(position.y, c.y, 1e-5f) << c.anchor;
        EXPECT_FALSE(log.Contains("Invalid")) << c.anchor;
    }
}

// "Crate" has two unknown names and "Plain" has no WidgetAnchor at all. Both end with bottom right
// on bottom right: 0.4 - 0.1 = 0.3 and 0.3 - 0.04 = 0.26.
TEST_F(PropDrawTest, UnknownAttachPointNamesFallBackToTheBottomRightCorners) {
    WriteFile("infos/props.lua",
              "Props = { { Name = 'Crate', BaseAnim = 'crate', States = 'CrateIdle', WidgetAnchor = 'Middle[Up]' },\n"
              "          { Name = 'Plain', BaseAnim = 'crate', States = 'CrateIdle' } }\n");
    wvh::WVHPropData::Instance().Load();
    for (const char* kind : {"Crate", "Plain"}) {
        auto prop = Make(kind);
        ASSERT_NE(prop, nullptr);
        const math::Vec2 anchor = prop->GetAnchor();
        prop->SetMeasuredBounds(math::Vec2{0.2f, 0.1f} - anchor, math::Vec2{0.4f, 0.3f} - anchor);
        math::Vec2 position;
        testsupport::LogCapture log;
        prop->GetWidgetAttachPosition(position, {0.1f, 0.04f});
        EXPECT_NEAR(position.x, 0.3f, 1e-5f) << kind;
        EXPECT_NEAR(position.y, 0.26f, 1e-5f) << kind;
        const bool unknown = std::string(kind) == "Crate";
        // Comparing with the flag checks both ways: an unknown name is logged, a missing one falls
        // back silently.
        EXPECT_EQ(log.Contains("Invalid prop attach point for prop Crate: Middle"), unknown);
        EXPECT_EQ(log.Contains("Invalid widget attach point for prop Crate: Up"), unknown);
    }
}

}  // namespace
