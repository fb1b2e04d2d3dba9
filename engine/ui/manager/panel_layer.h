#pragma once
// ui::UIPanelLayer: the table of "infos/ui_layer.lua" that puts panels, by name, into one of
// seven layers; the UI manager inserts a shown panel above the panels of lower layers and
// below those of higher ones. A panel the table does not list is in layer 8 (above all).

#include <cstdint>
#include <string>

#include "engine/core/script/state_data.h"

namespace ui {

struct UIPanelLayerInfo {
    std::string panelName;
    int32_t layer = 8;
};

class UIPanelLayer : public script::StateDataAbstract<UIPanelLayerInfo> {
public:
    static constexpr int32_t kLayerCount = 7;
    static constexpr int32_t kNotListed = 8;

    // Built and loaded from "infos/ui_layer.lua" on first use.
    static UIPanelLayer& Instance();

    // Reads "infos/ui_layer.lua" (global table "UILayer").
    void Load() override;
    using StateDataAbstract::Load;
    // Loads a layer file of another name; true when at least one entry was stored.
    bool LoadFile(const std::string& fileName);
    void LoadObject(const script::LuaRef& entry) override;

    // The panel's layer (case ignored); 8 when not listed or the table is empty.
    int32_t GetLayer(const std::string& panelName) const;
    bool HasEntries() const { return m_hasEntries; }
    // "room" ... "system" for 0 to 6; empty for any other number.
    static std::string GetLayerName(int32_t layer);

private:
    bool m_hasEntries = false;
};

}  // namespace ui
