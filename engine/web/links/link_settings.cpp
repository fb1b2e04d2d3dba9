/*
 * Collects the link settings from the application's configuration and keeps the partner name in
 * one process-wide string. The settings are copied out, so a LinkSettings does not follow later
 * changes.
 */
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
    const gameflow::GameApp* app = gameflow::GameApp::Instance();
    return app ? FromConfig(app->GetConfig()) : LinkSettings();
}

namespace {

std::string& LinkPartner() {
    // Built on first use, so the setter works even while other static objects are being
    // constructed.
    static std::string partner;
    return partner;
}

}  // namespace

void SetLinkPartner(const std::string& partner) { LinkPartner() = partner; }

const std::string& GetLinkPartner() { return LinkPartner(); }

}  // namespace web
