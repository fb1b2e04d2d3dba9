#pragma once
// What the speech-bubble tests share: the device renderer on a hidden 512 x 256 offscreen
// window, in a temporary working folder that holds the bubble style "speech" (pieces
// "bubble_tl" .. "bubble_br", 8 x 8 opaque blue pictures, no tail), the picture "face"
// (16 x 16), DejaVu faces as "smallfont" (the style's fonts) and "mediumfont4" (the answers'),
// a string table with "YES_TXT" (Yes), "NO_TXT" (No) and "HELLO" (Hello there), and a
// stand-in level whose camera is at (-0.5, -0.6) with zoom 1, so that a point at the world's
// origin shows at (0.5, 0.6) on the screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "tests/support/fonts/gl_font_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/ui/hints/wvh_dialog_bubble_ui.h"

namespace speechtest {

constexpr uint32_t kScreenWidth = 512;
constexpr uint32_t kScreenHeight = 256;
constexpr uint32_t kPieceColour = 0xFF0000FFu;
constexpr const char* kStyle = "speech";
// The screen point of the world's origin.
const math::Vec2 kOriginOnScreen{0.5f, 0.6f};

// The folder exists before the renderer's fixture changes into it.
struct WorkingFolder {
    testsupport::TempDir folder;
};

class DialogBubbleTest : protected WorkingFolder, public fonttest::GlFontTest {
protected:
    DialogBubbleTest();
    void SetUp() override;
    void TearDown() override;

    // A bubble of the level, initialised; the screen point is laid out unless it is null.
    std::unique_ptr<wvh::WVHDialogBubbleUI> MakeBubble(const std::string& placement, float timeout, bool branch,
                                                       const std::string& picture = std::string(),
                                                       const math::Vec2* worldPoint = nullptr);
    // The size of a frame piece on the screen (UI scale step 1).
    static math::Vec2 PieceSize();

    testsupport::StandInLevel m_Level;
};

}  // namespace speechtest
