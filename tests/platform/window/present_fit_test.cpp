// Where a back buffer shows in a window of another size: its aspect kept, centred, the bands
// on the two sides that are left; a near-equal aspect fills the window.
#include <gtest/gtest.h>

#include "platform/window/present_fit.h"

namespace {

TEST(PresentFit, ThePictureKeepsItsAspectCentredBetweenBands) {
    struct Case {
        const char* what;
        int32_t pictureWidth, pictureHeight, windowWidth, windowHeight;
        int32_t x, y, width, height;
    };
    const Case cases[] = {
        {"the window's own size", 1024, 768, 1024, 768, 0, 0, 1024, 768},
        {"the same shape, larger", 1024, 768, 1600, 1200, 0, 0, 1600, 1200},
        {"4:3 on a 5:4 display: bands above and below", 1024, 768, 1280, 1024, 0, 32, 1280, 960},
        {"4:3 on a 16:9 display: bands left and right", 1024, 768, 1920, 1080, 240, 0, 1440, 1080},
        {"16:9 on a 4:3 display", 1366, 768, 1024, 768, 0, 96, 1024, 576},
        {"an aspect within the tolerance fills the window", 1366, 768, 1360, 768, 0, 0, 1360, 768},
        {"an empty picture: the whole window", 0, 0, 800, 600, 0, 0, 800, 600},
    };
    for (const Case& c : cases) {
        const platform::PresentRect rect =
            platform::FitPresentRect(c.pictureWidth, c.pictureHeight, c.windowWidth, c.windowHeight);
        EXPECT_EQ(rect.x, c.x) << c.what;
        EXPECT_EQ(rect.y, c.y) << c.what;
        EXPECT_EQ(rect.width, c.width) << c.what;
        EXPECT_EQ(rect.height, c.height) << c.what;
    }
}

}  // namespace
