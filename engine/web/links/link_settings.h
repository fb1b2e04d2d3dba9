#pragma once
// LinkSettings: where outside links go. Every link opens the distributor's redirect service;
// players of some languages are counted for one of the two distributor brands when the game
// was given no partner. The three values are settings of "config.ini":
//
//   Config = { LinkRedirectAddress = "https://links.example.com/redirect",
//              DistributorBrand1 = "partner_west", DistributorBrand2 = "partner_east" }

#include <string>

namespace gameflow {
class AppConfig;
}

namespace web {

struct LinkSettings {
    static constexpr const char* kRedirectAddressKey = "LinkRedirectAddress";
    static constexpr const char* kFirstBrandKey = "DistributorBrand1";
    static constexpr const char* kSecondBrandKey = "DistributorBrand2";

    static constexpr const char* kDefaultRedirectAddress = "https://links.example.com/redirect";
    static constexpr const char* kDefaultFirstBrand = "partner_west";
    static constexpr const char* kDefaultSecondBrand = "partner_east";

    // The service's address without the query ("?" is added by the builder).
    std::string redirectAddress = kDefaultRedirectAddress;
    std::string firstBrand = kDefaultFirstBrand;
    std::string secondBrand = kDefaultSecondBrand;

    // The configuration's values; a key it does not hold keeps the default above.
    static LinkSettings FromConfig(const gameflow::AppConfig& config);
    // Of the running application's configuration; the defaults while there is no application.
    static LinkSettings Current();
};

// The partner the game was distributed through, for the links' "partner=" value: the game
// sets it from its configuration at start. Empty until set.
void SetLinkPartner(const std::string& partner);
const std::string& GetLinkPartner();

}  // namespace web
