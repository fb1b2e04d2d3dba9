#pragma once
// What the prop drawing tests share: a working folder with Props, PropStates and Items tables,
// the figures of the kind "crate" written as sources and loaded into the cache, and a 5 x 5
// stand-in level (tiles 0.05 x 0.04 from (0.1, 0.2)) on the 1000 x 500 recording screen.
//
// Figures: "crate_idle" and "crate_busy" draw a 40-pixel square "box" standing on the origin,
// a 10-pixel "itemplacementx1" above its right half and a small additive "_shine"; "crate"
// draws the box alone, "old_busy" and "older_odd" a wider box. Kinds: "Crate" (scale 0.5, flipped, a 40 x 10
// shadow picture "shade.png"; states
// CrateIdle, CrateBusy, CrateOdd with a PropAnim no figure has, CrateBare without one),
// "Ghost" (no figure at all) and "Picky" (UseVAnimCollision).

#include <memory>
#include <string>

#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace propdrawtest {

// The prop with the hooks the tests need: a state record taken without the core's state
// machine, the remembered base animation, and the measured bounds set by hand.
class TestProp : public wvh::WVHProp {
public:
    using WVHProp::WVHProp;
    // Copies the PropStates record and loads its animation; false when the table lacks it.
    bool UseState(const std::string& name);
    void RememberBaseAnim(const std::string& name) { m_RememberedBaseAnim = name; }
    void SetMeasuredBounds(const math::Vec2& min, const math::Vec2& max) {
        m_RenderMin = min;
        m_RenderMax = max;
        m_BoundsKnown = true;
    }
};

class PropDrawTest : public vanimtest::FigureTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An initialised prop of that kind (null when Init refused it) at tile (x, y).
    std::unique_ptr<TestProp> Make(const std::string& kind, int x = 2, int y = 2);

    testsupport::StandInLevel level;
};

}  // namespace propdrawtest
