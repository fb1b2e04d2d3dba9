#pragma once
// What the sprite and skin tests share: a recording renderer whose image factory answers
// with images of known sizes (no device, no surface), and a fixture that makes it the
// process's renderer on a 1000 x 500 logical screen, in an empty working folder, with the
// sprite registry and the sprite switches in their start state.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/images/image.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/temp_dir.h"

namespace spritetest {

constexpr float kScreenWidth = 1000.0f;
constexpr float kScreenHeight = 500.0f;

// An image of a given pixel size and name, without surface.
class SizedImage : public graphics::Image {
public:
    SizedImage(const std::string& name, uint32_t width, uint32_t height) {
        m_name = name;
        m_width = width;
        m_height = height;
    }
};

// LoadImageFromFile records the name as the recording renderer does and answers with a
// SizedImage for names given a size (lower-case names), null for others.
class ImageGraphics : public testsupport::RecordingGraphics {
public:
    graphics::Image* LoadImageFromFile(const std::string& name) override;
    void AddPicture(const std::string& name, uint32_t width, uint32_t height) { m_sizes[name] = {width, height}; }

private:
    std::map<std::string, std::pair<uint32_t, uint32_t>> m_sizes;
};

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ImageGraphics& Gfx() { return *m_graphics; }
    const testsupport::TempDir& Folder() const { return m_folder; }
    // Writes a text file into the working folder; returns its relative name.
    std::string WriteFile(const std::string& name, const std::string& text);
    // A pixel position or size in screen units.
    static float Px(float pixels) { return pixels / kScreenWidth; }
    static float Py(float pixels) { return pixels / kScreenHeight; }

private:
    ImageGraphics* m_graphics = nullptr;
    graphics::Graphics::Factory m_previousFactory = nullptr;
    math::ScreenMetrics m_previousScreen;
    testsupport::TempDir m_folder;
    std::string m_previousFolder;
};

}  // namespace spritetest
