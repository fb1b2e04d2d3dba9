#pragma once
// dx9test::DemoShaderGlTest: the offscreen device working in the demo's data folder, for the
// tests that load the demo's shader packages; the shaders go before the device does.
// A suite that uses it defines WV_DEMO_DATA_DIR.

#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/support/gl/dx9_test_support.h"

namespace dx9test {

class DemoShaderGlTest : public Dx9Test {
protected:
    void SetUp() override {
        Dx9Test::SetUp();
        ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);
    }
    void TearDown() override {
        Gfx().ReleaseShaders();
        EXPECT_EQ(chdir(m_previous), 0);
        Dx9Test::TearDown();
    }

private:
    char m_previous[4096] = {};
};

}  // namespace dx9test
