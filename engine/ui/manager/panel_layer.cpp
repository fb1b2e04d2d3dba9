/*
 * Turns the Lua layer table into records keyed by panel name, each holding a layer index, and
 * answers lookups from them. The first call of Instance loads the table, with LoadObject turning
 * one entry into at most one record. LoadFile then notes whether any record exists, and GetLayer
 * checks that note before it searches.
 */
#include "engine/ui/manager/panel_layer.h"

#include <memory>

#include "engine/core/script/scripthelper.h"
#include "engine/core/strings/string_util.h"

namespace ui {

namespace {
const char* const kLayerNames[UIPanelLayer::kLayerCount] = {"room", "game_ui", "game_overlay", "game_message",
                                                            "menu", "menu_message", "system"};
}  // namespace

UIPanelLayer& UIPanelLayer::Instance() {
    static UIPanelLayer* table = [] {
        auto* created = new UIPanelLayer();
        created->Load();
        return created;
    }();
    return *table;
}

void UIPanelLayer::Load() { LoadFile("infos/ui_layer.lua"); }

bool UIPanelLayer::LoadFile(const std::string& fileName) {
    LoadFromFile(fileName, "UILayer", true);
    Close();
    m_hasEntries = m_records.Count() > 0;
    return m_hasEntries;
}

void UIPanelLayer::LoadObject(const script::LuaRef& entry) {
    auto info = std::make_unique<UIPanelLayerInfo>();
    info->panelName = script::ScriptHelper::GetTableString(entry, "Panel", "");
    const std::string keyword = util::ToLower(script::ScriptHelper::GetTableString(entry, "Layer", ""));
    // The position in kLayerNames is the layer number, so "menu" gives 4. An empty or unknown
    // keyword matches nothing and leaves the default 8, the same answer as for an unlisted panel.
    for (int32_t layer = 0; layer < kLayerCount && !keyword.empty(); ++layer) {
        if (keyword == kLayerNames[layer]) {
            info->layer = layer;
            break;
        }
    }
    if (info->panelName.empty()) return;
    const std::string name = info->panelName;
    // The records take ownership only when Add succeeds; otherwise info frees the entry.
    if (m_records.Add(name, info.get())) info.release();
}

int32_t UIPanelLayer::GetLayer(const std::string& panelName) const {
    if (!m_hasEntries) return kNotListed;
    const UIPanelLayerInfo* info = m_records.Find(panelName);
    return info ? info->layer : kNotListed;
}

std::string UIPanelLayer::GetLayerName(int32_t layer) {
    return (layer >= 0 && layer < kLayerCount) ? kLayerNames[layer] : "";
}

}  // namespace ui
