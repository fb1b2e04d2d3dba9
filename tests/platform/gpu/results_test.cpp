/*
 * Checks the renderer's pure lookups and size arithmetic, with no device created. One test pairs
 * result codes with the text they are logged under, including codes that have no name of their
 * own, and checks the success predicate on one code of each kind. The others pin vertex counts,
 * vertex strides and row pitches to literal numbers.
 */
#include "platform/gpu/gpu_device.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ResultName, NamesEveryCodeTheRendererLogs) {
    const struct {
        gpu::Result code;
        const char* name;
    } cases[] = {
        {gpu::kOk, "S_OK"},
        {0x88760868, "D3DERR_DEVICELOST"},
        {0x88760869, "D3DERR_DEVICENOTRESET"},
        {gpu::kInvalidCall, "D3DERR_INVALIDCALL"},
        {gpu::kNotAvailable, "D3DERR_NOTAVAILABLE"},
        {gpu::kOutOfVideoMemory, "D3DERR_OUTOFVIDEOMEMORY"},
        {gpu::kDriverInternalError, "D3DERR_DRIVERINTERNALERROR"},
        {gpu::kOutOfMemory, "E_OUTOFMEMORY"},
        {gpu::kFail, "E_FAIL"},
        {gpu::kInvalidData, "D3DXERR_INVALIDDATA"},
        {0x12345678, "no error"},
        {0x8876086B, "no error"},
    };
    // Wrapping the result in std::string compares characters, not pointers. The last two rows show
    // that an unlisted code yields "no error", even 0x8876086B, which sits close to the
    // device-lost codes.
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(gpu::ResultName(c.code)), c.name) << std::hex << c.code;
    }
    EXPECT_TRUE(gpu::Succeeded(gpu::kOk));
    EXPECT_FALSE(gpu::Succeeded(gpu::kDeviceLost));
}

TEST(GpuTables, PrimitiveVertexCounts) {
    using gpu::Primitive;
    EXPECT_EQ(gpu::VerticesForPrimitives(Primitive::PointList, 5), 5);
    EXPECT_EQ(gpu::VerticesForPrimitives(Primitive::LineList, 5), 10);
    // A strip shares vertices between neighbours, so 5 lines need 5 + 1 vertices, and 5 strip or
    // fan triangles need 5 + 2.
    EXPECT_EQ(gpu::VerticesForPrimitives(Primitive::LineStrip, 5), 6);
    EXPECT_EQ(gpu::VerticesForPrimitives(Primitive::TriangleList, 5), 15);
    EXPECT_EQ(gpu::VerticesForPrimitives(Primitive::TriangleStrip, 5), 7);
    EXPECT_EQ(gpu::VerticesForPrimitives(Primitive::TriangleFan, 5), 7);
    EXPECT_EQ(gpu::VerticesForPrimitives(Primitive::TriangleList, 0), 0);
}

TEST(GpuTables, StridesAndPitches) {
    EXPECT_EQ(gpu::VertexStride(gpu::VertexLayout::Transformed), 28);
    EXPECT_EQ(gpu::VertexStride(gpu::VertexLayout::TransformedTwo), 36);
    EXPECT_EQ(gpu::VertexStride(gpu::VertexLayout::World), 24);
    EXPECT_EQ(gpu::RowPitch(gpu::Format::A8R8G8B8, 5), 20);
    EXPECT_EQ(gpu::RowPitch(gpu::Format::R8G8B8, 5), 16);  // 15 bytes rounded up
    // Rows are padded to a multiple of four bytes: 3 pixels of 2 bytes make 6, rounded up to 8.
    EXPECT_EQ(gpu::RowPitch(gpu::Format::R5G6B5, 3), 8);
    EXPECT_EQ(gpu::RowPitch(gpu::Format::A8, 3), 4);
}

}  // namespace
