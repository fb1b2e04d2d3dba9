#pragma once
// wvh::WVHGameCheatUI: the shop's look for the engine's cheat panel: 12 rows over 80 % of
// the width and the whole height of the visible screen, in the story font on the
// framework's panel and dark button pictures.

#include <string>

#include "engine/gameflow/cheat/game_cheat_ui.h"

namespace wvh {

class WVHGameCheatUI : public gameflow::GameCheatUI {
public:
    ~WVHGameCheatUI() override = default;

    // ---- ui::UICodePanel ----
    std::string GetPanelImage() const override { return "framework/panel_bg.png"; }
    std::string GetButtonOffImage() const override { return "framework/dark.png"; }
    std::string GetFontName() const override { return "storyfont"; }

    // ---- gameflow::GameCheatUI ----
    int32_t GetRowCount() const override { return 12; }
    math::Vec2 GetSizeFactors() const override { return {0.8f, 1.0f}; }
};

}  // namespace wvh
