// The system cursor: colour cursors from pixels and the show/hide counter.
#include "platform/window/cursor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/window/window_layer.h"

namespace {

platform::CursorPixels Solid(int32_t side, int32_t hotX, int32_t hotY) {
    platform::CursorPixels pixels;
    pixels.width = side;
    pixels.height = side;
    pixels.hotX = hotX;
    pixels.hotY = hotY;
    pixels.bgra.assign(static_cast<size_t>(side * side * 4), 0xFF);
    return pixels;
}

TEST(SystemCursor, CounterShowsFromZeroUpAndHidesBelowZero) {
    const int32_t start = platform::GetCursorDisplayCount();
    EXPECT_EQ(platform::ShowCursor(false), start - 1);
    EXPECT_EQ(platform::ShowCursor(false), start - 2);
    EXPECT_EQ(platform::ShowCursor(true), start - 1);
    EXPECT_EQ(platform::ShowCursor(true), start);
    EXPECT_EQ(platform::GetCursorDisplayCount(), start);
}

TEST(SystemCursor, RefusesPixelsThatDoNotFitWithAReason) {
    struct Case {
        const char* what;
        platform::CursorPixels pixels;
    };
    platform::CursorPixels short_ = Solid(8, 0, 0);
    short_.bgra.resize(10);
    const Case cases[] = {
        {"empty", platform::CursorPixels{}},
        {"too few bytes", short_},
        {"hotspot right of the picture", Solid(8, 8, 0)},
        {"hotspot above the picture", Solid(8, 0, -1)},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(platform::CreateColorCursor(c.pixels, &reason), nullptr) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
    }
}

TEST(SystemCursor, MakesAndShowsACursorOrSaysWhyNot) {
    platform::WindowDesc desc;
    desc.title = "cursor tests";
    desc.width = 64;
    desc.height = 64;
    desc.hidden = true;
    std::string windowReason;
    auto window = platform::Window::Create(desc, &windowReason);
    ASSERT_NE(window, nullptr) << windowReason;

    std::string reason;
    platform::SystemCursor* cursor = platform::CreateColorCursor(Solid(16, 3, 4), &reason);
    if (!cursor) {
        // Headless drivers have no cursors: the refusal carries the driver's words.
        EXPECT_FALSE(reason.empty());
        platform::SetCursor(nullptr);
        return;
    }
    platform::SetCursor(cursor);
    EXPECT_EQ(platform::GetCursor(), cursor);
    platform::SetCursor(platform::GetArrowCursor());
    platform::DestroyCursor(cursor);
}

}  // namespace
