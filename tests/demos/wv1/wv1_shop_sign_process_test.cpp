// The shop's sign on the back wall is a decoration that plays a keyframed scene (a butterfly
// circling the sign on a closed spline). A new player reaches the first day's shop with real
// clicks (the new player's popup, Play, the opening story's Skip); there the butterfly's coral
// wings are on screen around the sign and have moved between two looks at the wall, read
// from the X server as the player sees them.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/demos/wv1/wv1_level_fixture.h"
#include "tests/demos/wv1/wv1_process_support.h"

namespace wv1_shop_sign_process_test {

using wv1proc::DesignPoint;
using wv1proc::WaitForText;

// Above the sign's decoration (tile 37, 4 of the shop, its foot at 1211, 160): the box
// around it holds the whole loop the butterfly flies, and nothing else of its colour.
constexpr DesignPoint kSign{1211, 120};
constexpr int32_t kHalf = 100;

// Where the butterfly's wings show in a look at the wall: the centre of the coral pixels
// and how many there are.
struct Wings {
    int count = 0;
    double x = 0.0;
    double y = 0.0;
};

Wings FindWings(const std::vector<uint32_t>& pixels, int32_t side) {
    Wings wings;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int r = static_cast<int>((pixels[i] >> 16) & 0xFF);
        const int g = static_cast<int>((pixels[i] >> 8) & 0xFF);
        const int b = static_cast<int>(pixels[i] & 0xFF);
        // The wings' coral (232, 102, 79), allowing for the edges' blending.
        if (std::abs(r - 232) > 24 || std::abs(g - 102) > 24 || std::abs(b - 79) > 24) continue;
        ++wings.count;
        wings.x += static_cast<double>(static_cast<int32_t>(i) % side);
        wings.y += static_cast<double>(static_cast<int32_t>(i) / side);
    }
    if (wings.count > 0) {
        wings.x /= wings.count;
        wings.y /= wings.count;
    }
    return wings;
}

class Wv1ShopSign : public wv1proc::Wv1InLevel {
protected:
    Wv1ShopSign() {
        m_withPlayer = false;
        m_lastStage.clear();
    }

    Wings LookAtTheSign() const { return FindWings(PixelsAround(kSign, kHalf), 2 * kHalf); }

    // The window as the X server shows it, saved in the screens folder (to be looked at); its
    // path.
    std::string SaveWindow(const std::string& name) const {
        int32_t width = 0, height = 0;
        std::vector<uint32_t> pixels;
        if (!pointer.GetWindowSize(width, height) || !pointer.ReadPixels(0, 0, width, height, pixels)) return "";
        return wv1proc::SaveScreenPicture(pixels, width, height, name);
    }
};

TEST_F(Wv1ShopSign, TheButterflyCirclesTheSignInTheFirstDaysShop) {
    ASSERT_TRUE(EnterFirstDayAsNewPlayer());

    // The wings show once the shop has faded in.
    Wings first;
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            first = LookAtTheSign();
            return first.count >= 20;
        },
        std::chrono::seconds(20)))
        << "no butterfly around the sign (" << first.count << " coral pixels): " << SaveWindow("shop_sign.png") << "\n"
        << run.Log();
    SaveWindow("shop_sign.png");
    // ... and a moment later they are somewhere else on their loop.
    Wings later;
    const bool moved = testsupport::WaitUntil(
        [&] {
            later = LookAtTheSign();
            return later.count >= 20 && std::hypot(later.x - first.x, later.y - first.y) >= 6.0;
        },
        std::chrono::seconds(10));
    SaveWindow("shop_sign_later.png");
    EXPECT_TRUE(moved) << "wings at (" << first.x << ", " << first.y << "), later (" << later.x << ", " << later.y
                       << ") with " << later.count << " coral pixels (screens/shop_sign*.png)\n"
                       << run.Log();
    wv1proc::CloseAndWait(run.pid);
}

}  // namespace wv1_shop_sign_process_test
