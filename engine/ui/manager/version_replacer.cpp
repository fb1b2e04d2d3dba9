/*
 * Loads per-panel version entries into an index of panel, version expression and widget, and
 * applies the matching ones to a panel. LoadObject files one table entry at a time; beside each
 * lookup set an order vector keeps the sequence in which entries are later applied. ProcessUIPanel
 * finds the record by the panel's name, tests its version expressions against the tags held by
 * UIVersionReplacer, and passes each match to ApplyWidgetInfo. The tags must therefore be added
 * before a panel is processed, since a later change does not touch panels already done.
 */
#include "engine/ui/manager/version_replacer.h"

#include "engine/core/script/scripthelper.h"
#include "engine/ui/widget/widget.h"

namespace ui {

namespace {

std::string ReadString(const script::LuaRef& entry, const char* key) {
    return script::ScriptHelper::GetTableString(entry, key, "");
}

// Text of only blanks and tabs gives an empty string, which CheckVersionList then skips.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

GameVersionData& GameVersionData::Instance() {
    // The lambda finishes Load before the pointer is stored, so callers get a filled table.
    // Nothing called from Load may use Instance, because the static is still being initialised
    // then.
    static GameVersionData* table = [] {
        auto* created = new GameVersionData();
        created->Load();
        return created;
    }();
    return *table;
}

void GameVersionData::Load() { LoadFile("infos/ui_version.lua"); }

void GameVersionData::LoadFile(const std::string& fileName) {
    LoadFromFile(fileName, "UIVersion", true);
    Close();
}

// Each record stays in a unique_ptr until Add has accepted it, so a refused record is freed on
// return and never reaches an order vector.
void GameVersionData::LoadObject(const script::LuaRef& entry) {
    auto info = std::make_unique<UIVersionWidgetInfo>();
    info->UIPanel = ReadString(entry, "UIPanel");
    info->Version = ReadString(entry, "Version");
    info->Widget = ReadString(entry, "Widget");
    info->ImageOff = ReadString(entry, "ImageOff");
    info->ImageOver = ReadString(entry, "ImageOver");
    info->Text = ReadString(entry, "Text");
    // An entry that leaves out IsVisible hides its widget.
    info->IsVisible = script::ScriptHelper::GetTableBool(entry, "IsVisible", false);

    UIVersionPanelInfo* panel = m_records.Find(info->UIPanel);
    if (!panel) {
        auto created = std::make_unique<UIVersionPanelInfo>();
        created->Name = info->UIPanel;
        if (!m_records.Add(created->Name, created.get())) return;
        panel = created.release();
    }
    UIVersionInfo* version = panel->versions.Find(info->Version);
    if (!version) {
        auto created = std::make_unique<UIVersionInfo>();
        created->Name = info->Version;
        if (!panel->versions.Add(created->Name, created.get())) return;
        version = created.release();
        panel->order.push_back(version);
    }
    // The first entry for a widget under the same panel and expression wins; later duplicates are
    // dropped.
    if (version->widgets.Find(info->Widget)) return;
    const std::string widgetName = info->Widget;
    if (!version->widgets.Add(widgetName, info.get())) return;
    version->order.push_back(info.release());
}

UIVersionReplacer& UIVersionReplacer::GetInstance() {
    static UIVersionReplacer* replacer = new UIVersionReplacer();
    return *replacer;
}

void UIVersionReplacer::AddVersion(const std::string& name, bool clearFirst) {
    // Clearing makes the new tag the only one; otherwise a tag already present is left as it is.
    if (clearFirst)
        m_versions.Clear();
    else if (HasVersion(name))
        return;
    m_versions.Add(name, new VersionEntry{name});
}

bool UIVersionReplacer::HasVersion(const std::string& name) const { return m_versions.Find(name) != nullptr; }

bool UIVersionReplacer::CheckVersion(const std::string& expression) const {
    if (expression.size() > 1 && expression[0] == '!') return !HasVersion(expression.substr(1));
    return HasVersion(expression);
}

// All four separators mean "or": "a, !b" yields "a" and "!b", and passes if a is carried or b is
// not. Empty tokens are skipped, so an empty list is false. After a trailing separator, start
// equals the size, where substr still validly returns an empty string.
bool UIVersionReplacer::CheckVersionList(const std::string& list) const {
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = list.find_first_of(",;|+", start);
        const std::string token = Trim(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!token.empty() && CheckVersion(token)) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

void UIVersionReplacer::ProcessUIPanel(ui::UIWidget* panel) {
    if (!panel) return;
    GameVersionData& data = m_data ? *m_data : GameVersionData::Instance();
    const UIVersionPanelInfo* info = data.Find(panel->GetName());
    if (!info) return;
    // Several expressions can match at once; they are applied in order, so for the same widget the
    // later one has the last word.
    for (const UIVersionInfo* version : info->order) {
        if (!CheckVersion(version->Name)) continue;
        for (const UIVersionWidgetInfo* entry : version->order)
            if (CheckVersion(entry->Version)) ApplyWidgetInfo(*panel, *entry);
    }
}

void UIVersionReplacer::ApplyWidgetInfo(ui::UIWidget& panel, const UIVersionWidgetInfo& info) {
    ui::UIWidget* widget = panel.FindChild(info.Widget);
    if (!widget) return;
    widget->SetVisible(info.IsVisible);
    // A hidden widget keeps its old images and text. For a visible one an empty string means no
    // change, so the table cannot blank out a text.
    if (!info.IsVisible) return;
    if (!info.ImageOff.empty()) widget->SetStateImage(0, info.ImageOff);
    if (!info.ImageOver.empty()) widget->SetStateImage(1, info.ImageOver);
    if (!info.Text.empty()) widget->SetText(info.Text);
}

}  // namespace ui
