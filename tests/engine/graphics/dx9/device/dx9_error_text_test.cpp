// The text of device result codes in the renderer's error lines.
#include <gtest/gtest.h>

#include "engine/graphics/dx9/device/dx9_error_text.h"

namespace {

// The whole code is matched: 0x88760001 shares its upper half with the Direct3D codes and still
// gives "no error". Success has a text of its own, "S_OK", so the two can be told apart in a log.
TEST(DxErrorText, NamesTheDeviceCodesAndSaysNoErrorForOthers) {
    const struct {
        gpu::Result code;
        const char* text;
    } cases[] = {
        {0x88760868, "D3DERR_DEVICELOST"},
        {0x88760869, "D3DERR_DEVICENOTRESET"},
        {0x8876086A, "D3DERR_NOTAVAILABLE"},
        {0x8876086C, "D3DERR_INVALIDCALL"},
        {0x8876017C, "D3DERR_OUTOFVIDEOMEMORY"},
        {0x88760827, "D3DERR_DRIVERINTERNALERROR"},
        {0x8007000E, "E_OUTOFMEMORY"},
        {0x80004005, "E_FAIL"},
        {0x88760B59, "D3DXERR_INVALIDDATA"},
        {0x00000000, "S_OK"},
        {0x12345678, "no error"},
        {0x88760001, "no error"},
    };
    for (const auto& c : cases) EXPECT_EQ(graphics::DxErrorText(c.code), c.text) << std::hex << c.code;
}

}  // namespace
