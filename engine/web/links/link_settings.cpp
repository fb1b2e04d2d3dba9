#include "engine/web/links/link_settings.h"

#include "engine/gameflow/app/app_config.h"
#include "engine/gameflow/app/game_app.h"

namespace web {

LinkSettings LinkSettings::FromConfig(const gameflow::AppConfig& config) {
    LinkSettings settings;
    settings.redirectAddress = config.GetString(kRedirectAddressKey, kDefaultRedirectAddress);
    settings.firstBrand = config.GetString(kFirstBrandKey, kDefaultFirstBrand);
    settings.secondBrand = config.GetString(kSecondBrandKey, kDefaultSecondBrand);
    return settings;
}

LinkSettings LinkSettings::Current() {
    const GameApp* app = GameApp::Instance();
    return app ? FromConfig(app->GetConfig()) : LinkSettings();
}

}  // namespace web
