// The game's framework factory: the launcher's step installs one WV1Config for the process,
// and every framework question reaches it through the framework's accessor.

#include <gtest/gtest.h>

#include "demos/wv1/wv1_config.h"
#include "wvh/data/wvh_config.h"

namespace {

class WV1ConfigTest : public ::testing::Test {
protected:
    void TearDown() override { wvh::WVHConfig::SetInstance(nullptr); }
};

TEST_F(WV1ConfigTest, InstallMakesTheGamesFactoryTheFrameworksInstance) {
    wvh::WVHConfig& framework = wvh::WVHConfig::Instance();
    EXPECT_EQ(dynamic_cast<WV1Config*>(&framework), nullptr);

    WV1Config::Install();
    wvh::WVHConfig& installed = wvh::WVHConfig::Instance();
    EXPECT_NE(dynamic_cast<WV1Config*>(&installed), nullptr);
    EXPECT_NE(&installed, &framework);

    // One factory for the process: installing again keeps the same object.
    WV1Config::Install();
    EXPECT_EQ(&wvh::WVHConfig::Instance(), &installed);
    EXPECT_EQ(installed.GetGameStateName(), "game");
}

}  // namespace
