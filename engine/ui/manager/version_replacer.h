#pragma once
// Panel variants per game version. The running copy carries version tags; the table of
// "infos/ui_version.lua" lists per panel and per version expression ("tag" or "!tag")
// widgets whose visibility, images and text change. UIVersionReplacer::ProcessUIPanel
// applies the matching entries to a panel right after it is loaded.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"
#include "engine/core/script/state_data.h"

namespace ui {

class UIWidget;

struct UIVersionWidgetInfo {
    std::string UIPanel;
    std::string Version;
    std::string Widget;
    std::string ImageOff;
    std::string ImageOver;
    std::string Text;
    bool IsVisible = false;
};

struct UIVersionInfo {
    std::string Name;  // the version expression as written
    num::NamedSet<UIVersionWidgetInfo> widgets{true, true};
    std::vector<UIVersionWidgetInfo*> order;  // file order
};

struct UIVersionPanelInfo {
    std::string Name;
    num::NamedSet<UIVersionInfo> versions{true, true};
    std::vector<UIVersionInfo*> order;  // order of first occurrence
};

class GameVersionData : public script::StateDataAbstract<UIVersionPanelInfo> {
public:
    // Built and loaded from "infos/ui_version.lua" on first use.
    static GameVersionData& Instance();

    void Load() override;
    using StateDataAbstract::Load;
    // Reads a version file of another name (global table "UIVersion").
    void LoadFile(const std::string& fileName);
    void LoadObject(const script::LuaRef& entry) override;
};

class UIVersionReplacer {
public:
    struct VersionEntry {
        std::string name;
    };

    static UIVersionReplacer& GetInstance();

    void AddVersion(const std::string& name, bool clearFirst);
    void ClearVersions() { m_versions.Clear(); }
    bool HasVersion(const std::string& name) const;
    // "tag" or "!tag"; a lone "!" is an ordinary tag name.
    bool CheckVersion(const std::string& expression) const;
    // Tokens split at ",", ";", "|" and "+": true at the first that passes.
    bool CheckVersionList(const std::string& list) const;
    void ProcessUIPanel(ui::UIWidget* panel);
    // The table ProcessUIPanel reads; null means GameVersionData::Instance.
    void SetData(GameVersionData* data) { m_data = data; }

private:
    void ApplyWidgetInfo(ui::UIWidget& panel, const UIVersionWidgetInfo& info);

    num::NamedSet<VersionEntry> m_versions{true, true};
    GameVersionData* m_data = nullptr;
};

}  // namespace ui
