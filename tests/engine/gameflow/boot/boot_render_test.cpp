// Drawing a boot frame: the frame around the page, the frame callback, and where the
// picture goes in and out of full screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/gameflow/boot_test_support.h"

namespace boottest {
namespace {

using Box = testsupport::RecordingGraphics::Box;

Box BoundsOf(const testsupport::RecordingGraphics::Draw& draw) {
    return draw.Bounds();
}

class BootRenderTest : public BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        Gfx().AddPicture("wide.png", 200, 100);
        Gfx().AddPicture("tall.png", 100, 100);
    }
};

TEST_F(BootRenderTest, AFrameIsClearedDrawnAndPresentedWithBilinearFilteringOnlyForItsLength) {
    auto boot = Boot("Pages = { { Image = 'wide.png' } }");
    struct Seen {
        std::vector<std::string> calls;
        testsupport::RecordingGraphics* graphics = nullptr;
    } seen;
    seen.graphics = &Gfx();
    boot->SetFrameCallback(
        [](void* user) {
            auto* s = static_cast<Seen*>(user);
            s->calls = s->graphics->Calls();
        },
        &seen);

    Gfx().ClearRecord();
    boot->Render();
    EXPECT_TRUE(Gfx().Calls().empty()) << "nothing to draw before the first tick";

    Frame(*boot);
    Gfx().SetBilinearFiltering(false);
    Gfx().ClearRecord();
    boot->Render();
    const std::vector<std::string>& calls = Gfx().Calls();
    ASSERT_FALSE(seen.calls.empty()) << "the callback ran";
    EXPECT_EQ(seen.calls.back(), "BeginScene()") << "the callback runs first in the scene";
    const auto at = [&calls](const std::string& prefix) {
        return std::find_if(calls.begin(), calls.end(),
                            [&prefix](const std::string& c) { return c.rfind(prefix, 0) == 0; }) -
               calls.begin();
    };
    EXPECT_LT(at("ResetRenderStates"), at("Clear("));
    EXPECT_LT(at("Clear("), at("BeginScene"));
    EXPECT_LT(at("BeginScene"), at("EndScene"));
    EXPECT_LT(at("EndScene"), at("Present"));
    EXPECT_LT(at("Present"), static_cast<long>(calls.size()));
    ASSERT_EQ(Gfx().Draws().size(), 1u);
    EXPECT_FALSE(Gfx().GetBilinearFiltering()) << "the renderer's setting is put back";
}

TEST_F(BootRenderTest, ThePictureIsCentredOrCoversTheScreenAsThePageAsks) {
    // The screen is 1000 x 500 pixels; the recorded quads may sit half a pixel off.
    struct Case {
        const char* page;
        Box box;
    };
    const Case cases[] = {
        // Natural size, centred.
        {"{ Image = 'wide.png' }", {400, 200, 600, 300}},
        {"{ Image = 'tall.png', FullscreenMode = 2 }", {450, 200, 550, 300}},
        // Stretched over the screen.
        {"{ Image = 'tall.png', Fullscreen = true }", {0, 0, 1000, 500}},
        {"{ Image = 'tall.png', Fullscreen = true, FullscreenMode = 7 }", {0, 0, 1000, 500}},
        // Covering: the smaller side (in screen units) fills the screen, the other runs
        // past its edges. tall.png is 0.1 x 0.2 of the screen: width becomes 1, height 2.
        {"{ Image = 'tall.png', Fullscreen = true, FullscreenMode = 2 }", {0, -250, 1000, 750}},
        // wide.png is 0.2 x 0.2: square in screen units, so it fills the screen exactly.
        {"{ Image = 'wide.png', Fullscreen = true, FullscreenMode = 2 }", {0, 0, 1000, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        auto boot = Boot(std::string("Pages = { ") + c.page + " }");
        Frames(*boot, 20);
        Gfx().ClearRecord();
        boot->Render();
        ASSERT_EQ(Gfx().Draws().size(), 1u);
        const Box box = BoundsOf(Gfx().Draws()[0]);
        EXPECT_NEAR(box.left, c.box.left, 1.0f);
        EXPECT_NEAR(box.top, c.box.top, 1.0f);
        EXPECT_NEAR(box.right, c.box.right, 1.0f);
        EXPECT_NEAR(box.bottom, c.box.bottom, 1.0f);
        EXPECT_EQ(Gfx().Draws()[0].vertices.front().colour, 0xFFFFFFFFu) << "full brightness while staying";
    }
}

}  // namespace
}  // namespace boottest
