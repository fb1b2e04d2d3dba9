#pragma once
// demotest::DemoDataFolderTest: a fixture whose tests run in the demo game's data folder (the
// suite's WV_DEMO_DATA_DIR) and go back to the folder they began in afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace demotest {

class DemoDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char previous[4096] = {};
        ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
        m_previous = previous;
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(m_previous.c_str()), 0); }

    std::string m_previous;
};

}  // namespace demotest
