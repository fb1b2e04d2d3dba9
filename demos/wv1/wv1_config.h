#pragma once
// WV1Config: the game's framework factory. It makes the game's own classes where the game
// extends the framework's and leaves every other kind to the framework: so far the customer
// group (wv1_customer_group.h), the prop-menu popup (ui/wv1_prop_menu_ui.h) and a new
// player's profile, which starts at the demo's first day. It names the game's main menu as the screen the world map's menu button leads to. The launcher installs the one instance right after it has
// made the application object, before anything of the framework exists.

#include <string>

#include "wvh/data/wvh_config.h"

class WV1Config : public wvh::WVHConfig {
public:
    // Makes the process's one WV1Config on the first call and installs it as the framework
    // factory; later calls keep it. It lives until the process ends.
    static void Install();

    // A WV1CustomerGroup in a running level; the framework's answer otherwise.
    wvh::WVHCustomerGroupBase* CreateCustomerGroup(wvh::WVHLevelBase* level) override;
    // A WV1PropMenuUI in a running level; the framework's answer otherwise.
    wvh::WVHPropMenuUI* CreatePropMenuUI(wvh::WVHLevelBase* level) override;
    // A new player's profile: the demo's first day (wv1::kFirstStage; Index 1 is the test
    // stage's) is open and is the stage the player stands at. A profile loaded from the save
    // takes both from its text.
    wvh::WVHProfile* CreateProfile() override;
    std::string GetMenuStateName() const override;
};
