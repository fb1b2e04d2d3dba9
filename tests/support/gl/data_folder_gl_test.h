#pragma once
// dx9test::DataFolderGlTest: the offscreen device working in a data folder (one holding
// shaders/ with its shaderpackages.lua), for tests that load that folder's shader packages; the
// shaders go before the device does. The folder is the test's own, given on construction.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <utility>

#include "tests/support/gl/dx9_test_support.h"

namespace dx9test {

class DataFolderGlTest : public Dx9Test {
protected:
    explicit DataFolderGlTest(std::string folder) : m_folder(std::move(folder)) {}

    void SetUp() override {
        Dx9Test::SetUp();
        ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
        ASSERT_EQ(chdir(m_folder.c_str()), 0) << m_folder;
    }
    void TearDown() override {
        Gfx().ReleaseShaders();
        EXPECT_EQ(chdir(m_previous), 0);
        Dx9Test::TearDown();
    }

private:
    std::string m_folder;
    char m_previous[4096] = {};
};

}  // namespace dx9test
