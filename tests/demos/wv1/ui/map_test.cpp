// The game's world map sizes its interface by the play field's zoom:
// floor((zoom + 0.5) / 0.58), held to 1..2.
#include <gtest/gtest.h>

#include "demos/wv1/ui/wv1_map.h"

namespace {

TEST(WV1MapTest, TheInterfaceScaleFollowsThePlayFieldZoomWithinOneToTwo) {
    const struct {
        float zoom;
        float scale;
    } cases[] = {
        {1.0f, 2.0f},    // floor(1.5 / 0.58) = floor(2.59)
        {0.5f, 1.0f},    // floor(1.0 / 0.58) = floor(1.72)
        {0.667f, 2.0f},  // a 1366-pixel-wide window over the 2048-unit play field
        {0.6f, 1.0f},    // floor(1.1 / 0.58) = floor(1.90)
        {0.05f, 1.0f},   // floor(0.95): never below 1
        {3.0f, 2.0f},    // floor(6.03): never above 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        EXPECT_EQ(wv1::WV1Map::MapScaleForZoom(c.zoom), c.scale);
        float zoom = c.zoom;
        const wv1::WV1Map map([&zoom] { return zoom; });
        EXPECT_EQ(map.GetMapScale(), c.scale);
    }
}

TEST(WV1MapTest, TheMapAsksForTheZoomEachTimeAndTakesZoomOneWithoutASource) {
    float zoom = 0.5f;
    const wv1::WV1Map map([&zoom] { return zoom; });
    EXPECT_EQ(map.GetMapScale(), 1.0f);
    zoom = 1.0f;  // the window grew
    EXPECT_EQ(map.GetMapScale(), 2.0f);

    const wv1::WV1Map unsourced;
    EXPECT_EQ(unsourced.GetMapScale(), 2.0f);
    EXPECT_EQ(wvh::WVHMap().GetMapScale(), 1.0f) << "the framework's map stays at 1";
}

}  // namespace
