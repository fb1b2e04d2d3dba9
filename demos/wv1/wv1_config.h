#pragma once
// WV1Config: the game's framework factory. It makes the game's own classes where the game
// extends the framework's: the controller, the end-of-level, prop-menu popups, the settings
// page of the foldout menus, the customer group, the world map, the walking actors and the
// item balancer; every other kind stays the framework's. Its registration hooks add the
// game's nine actor actions, the shop cat's logic "wv1_cat" and the refill prop logics, each
// once, on the first use of the keyword factory concerned. A new player's profile starts at
// the game's first stage. It names the game's main menu as the screen the world map's menu
// button leads to. The launcher installs the one instance right after it has made the
// application object, before anything of the framework exists.

#include <memory>
#include <string>

#include "wvh/data/wvh_config.h"

namespace wv1 {

class WV1Config : public wvh::WVHConfig {
public:
    // The first stage a new player plays, and its Index in the Stages table.
    static constexpr const char* kFirstStage = "STAGE_1";
    static constexpr int kFirstStageIndex = 1;

    // Makes the process's one WV1Config on the first call and installs it as the framework
    // factory; later calls keep it. It lives until the process ends.
    static void Install();

    // The level-bound kinds below make the game's class in a running level (wvh::WVHLevel)
    // and leave any other level to the framework's answer.
    // A WV1Controller (nothing discarded yet).
    wvh::Made<wvh::WVHControllerBase> CreateController(wvh::WVHLevelBase* level) override;
    // A WV1EndLevelUI.
    wvh::Made<wvh::WVHEndLevelUI> CreateEndLevelUI(wvh::WVHLevelBase* level) override;
    // A WV1PropMenuUI.
    wvh::Made<wvh::WVHPropMenuUI> CreatePropMenuUI(wvh::WVHLevelBase* level) override;
    // A WV1CustomerGroup.
    wvh::Made<wvh::WVHCustomerGroupBase> CreateCustomerGroup(wvh::WVHLevelBase* level) override;
    // A WV1SubpanelSettings on the holder widget.
    wvh::Made<wvh::WVHSubpanelSettings> CreateSubpanelSettings(ui::UIWidget* parent) override;
    // A WV1Map.
    wvh::Made<wvh::WVHMap> CreateMap() override;
    // A WV1FoldoutMenuGame, the pause menu of the level (and so CreatePauseMenu's answer).
    wvh::Made<wvh::WVHFoldoutMenuGame> CreateFoldoutMenuGame(wvh::WVHLevelBase* level) override;
    // A WV1FoldoutMenuMain.
    wvh::Made<wvh::WVHFoldoutMenuMain> CreateFoldoutMenuMain() override;
    // A WV1Actor, for any level.
    wvh::Made<wvh::WVHActor> CreateActor(wvh::WVHLevelBase* level) override;
    // A WV1ItemBalancer.
    std::unique_ptr<wvh::WVHItemBalancer> CreateItemBalancer() override;

    // The game's nine actor actions; its "dialog" replaces the framework's.
    void RegisterActions() override;
    // The shop cat's logic "wv1_cat".
    void RegisterActorLogics() override;
    // "refillable_pickup" and "refiller".
    void RegisterPropLogics() override;

    // A new player's profile: the first stage (kFirstStage) is open and is the stage the
    // player stands at. A profile loaded from the save takes both from its text.
    std::unique_ptr<wvh::WVHProfile> CreateProfile() override;
    std::string GetMenuStateName() const override;
};

}  // namespace wv1
