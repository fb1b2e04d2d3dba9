#pragma once
// One window, driver and device for every test of the executable, made on first use
// (offscreen GL through Mesa). Each test starts from a freshly reset device: default
// states, drawing into the 64 x 64 back buffer, cleared to opaque black, with culling and
// depth testing off as 2D drawing has them.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"
#include "tests/support/colour_near.h"

namespace gputest {

// Vertex layouts as the renderer lays them out.
struct Vertex2D {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(Vertex2D) == 28);

struct Vertex2DTwo {
    float x, y, z, rhw;
    uint32_t colour;
    float u0, v0, u1, v1;
};
static_assert(sizeof(Vertex2DTwo) == 36);

struct Vertex3D {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(Vertex3D) == 24);

constexpr int32_t kBackBufferSize = 64;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

platform::Window& SharedWindow();
gpu::Driver& SharedDriver();
gpu::PresentParams DefaultParams();

// Pixel (x, y) of a back-buffer read-back of the default size.
inline uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<size_t>(y) * kBackBufferSize + static_cast<size_t>(x)];
}

// Channel-wise comparison with a tolerance, shared with the other pixel-reading suites.
using testsupport::ColourNear;

class GpuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The shared device, created when missing.
    static gpu::Device& Dev();
    // Where the shared device is kept; tests that recreate it store the new one here.
    static std::unique_ptr<gpu::Device>& Device();

    // The back buffer as ARGB words, top row first.
    std::vector<uint32_t> ReadBack();
    uint32_t Pixel(int32_t x, int32_t y);
    // A texture filled from ARGB words (row by row) in the given format.
    std::unique_ptr<gpu::Texture> MakeTexture(int32_t width, int32_t height, const std::vector<uint32_t>& argb,
                                              gpu::Format format = gpu::Format::A8R8G8B8,
                                              gpu::TextureUsage usage = gpu::TextureUsage::Static);
    // A pre-transformed quad from memory over [x0, x1) x [y0, y1) in pixel-edge coordinates
    // (the -0.5 shift is applied here), texture coordinates 0..1.
    void DrawQuad(float x0, float y0, float x1, float y1, uint32_t colour);
    void DrawTexturedQuad(float x0, float y0, float x1, float y1, uint32_t colour, float u0 = 0.0f,
                          float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f);
    void Set2DStates();
};

}  // namespace gputest
