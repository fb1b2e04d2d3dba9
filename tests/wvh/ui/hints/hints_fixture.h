#pragma once
// What the dialog-window and tip tests share: a recording renderer on a 1000 x 500 logical
// screen whose pictures have known sizes, whose fonts are test fonts (every character 10
// pixels wide, 20 high) and whose "solid_color" package records its calls; a working folder
// with the DialogStyles table and the frame pieces of three styles; and a level (the current
// one) whose zoom makes the UI scale step 1.
//
// Styles: "plain" (SpriteSet "box", no tail, stretched edges), "tiled" (the same pieces,
// Stretch off) and "tipbubble" (SpriteSet "tip", with tails). Pieces: corners and the side
// edges 12 pixels wide on the left and 16 on the right, every piece 10 pixels high, the
// top, bottom, centre and tail pieces 10 pixels wide.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wvh/recording_shader.h"
#include "wvh/level/wvh_level.h"

namespace hintstest {

constexpr float kScreenWidth = 1000.0f;
constexpr float kScreenHeight = 500.0f;
// The zoom whose UI scale step is 1.
constexpr float kStepOneZoom = 0.58f;

// Picture sizes of the pieces, in pixels.
constexpr float kLeftWidth = 12.0f;
constexpr float kRightWidth = 16.0f;
constexpr float kMiddleWidth = 10.0f;
constexpr float kPieceHeight = 10.0f;

class HintsGraphics : public spritetest::ImageGraphics {
public:
    FontOwner CreateFont(const std::string& name) override;
};

class HintsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HintsGraphics& Gfx() { return *m_graphics; }
    std::string WriteFile(const std::string& name, const std::string& text);
    // Replaces the DialogStyles table with the given entries (Lua table bodies).
    void WriteStyles(const std::string& entries);
    // Fills the string table with one key and its text.
    void AddString(const std::u16string& key, const std::u16string& text);
    // Pixels in screen units.
    static float Px(float pixels) { return pixels / kScreenWidth; }
    static float Py(float pixels) { return pixels / kScreenHeight; }

    std::unique_ptr<wvh::WVHLevel> level;
    // The calls of every "solid_color" clone.
    std::shared_ptr<testsupport::RecordingShader::Log> shaderCalls;

private:
    HintsGraphics* m_graphics = nullptr;
    graphics::Graphics::Factory m_previousFactory = nullptr;
    math::ScreenMetrics m_previousScreen;
    testsupport::TempDir m_folder;
    std::string m_previousFolder;
};

}  // namespace hintstest
