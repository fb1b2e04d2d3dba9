// The demo's configuration names the outside-link settings the engine falls back on: the
// redirect address and both partner brands are the defaults.

#include <gtest/gtest.h>

#include <string>

#include "engine/gameflow/app/app_config.h"
#include "engine/web/links/link_settings.h"

namespace {

using web::LinkSettings;

TEST(LinkSettingsDemoData, TheGamesConfigurationNamesTheDefaults) {
    gameflow::AppConfig config;
    ASSERT_TRUE(config.Load(std::string(WV_DEMO_DATA_DIR) + "/config.ini"));
    EXPECT_EQ(config.GetString(LinkSettings::kRedirectAddressKey, ""), LinkSettings::kDefaultRedirectAddress);
    EXPECT_EQ(config.GetString(LinkSettings::kFirstBrandKey, ""), LinkSettings::kDefaultFirstBrand);
    EXPECT_EQ(config.GetString(LinkSettings::kSecondBrandKey, ""), LinkSettings::kDefaultSecondBrand);
}

}  // namespace
