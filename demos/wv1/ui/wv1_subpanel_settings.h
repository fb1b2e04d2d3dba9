#pragma once
// wv1::WV1SubpanelSettings: the game's settings page of the foldout menus. It is the
// framework's page without the feedback button: "s_feedback" stays hidden and its handler
// does nothing.

#include <cstdint>

#include "wvh/ui/subpanels/wvh_subpanel_settings.h"

namespace wv1 {

class WV1SubpanelSettings : public wvh::WVHSubpanelSettings {
public:
    using WVHSubpanelSettings::WVHSubpanelSettings;

    // The framework's page, then "s_feedback" hidden.
    void Init() override;
    void OnSpareClicked(int32_t eventId, ui::UIWidget* widget) override {}
};

}  // namespace wv1
