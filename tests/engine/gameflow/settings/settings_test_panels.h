#pragma once
// The panel files of the settings tests: the settings panel with every widget its fill
// looks up, laid out in a grid so that each can be clicked, and the ready-made dialogs'
// panels the display switch and the quit question open.

#include <string>
#include <vector>

namespace settingstest {

struct PanelWidget {
    const char* name;
    const char* type;
};

// The settings panel's widgets, in the order of the grid.
inline const std::vector<PanelWidget>& SettingsWidgets() {
    static const std::vector<PanelWidget> widgets = {
        {"HintsOn", "checkbox"},         {"FULLSCREEN_ON", "checkbox"},   {"borderless_window", "checkbox"},
        {"SYSTEMCURSOR_ON", "checkbox"}, {"NOTIFICATION_ON", "checkbox"}, {"Music_volume1", "checkbox"},
        {"Music_volume2", "slider"},     {"Sound_volume1", "checkbox"},   {"Sound_volume2", "slider"},
        {"vo_volume1", "checkbox"},      {"vo_volume2", "slider"},        {"gamma_level", "slider"},
        {"Credits", "widget"},           {"Language", "widget"},          {"Resume", "widget"},
    };
    return widgets;
}

// Lua text of the children, each 0.1 x 0.05 screens in a grid of four columns.
inline std::string SettingsChildren() {
    std::string children;
    int index = 0;
    for (const PanelWidget& widget : SettingsWidgets()) {
        const float x = 0.05f + 0.2f * static_cast<float>(index % 4);
        const float y = 0.1f + 0.15f * static_cast<float>(index / 4);
        children += "{ Name = \"" + std::string(widget.name) + "\", Type = \"" + widget.type + "\", Pos = { " +
                    std::to_string(x) + ", " + std::to_string(y) + " }, Size = { 0.1, 0.05 } },\n";
        ++index;
    }
    return children;
}

// A whole panel file: a full-screen root of the kind with the children.
inline std::string PanelFile(const std::string& name, const std::string& children, const std::string& type = "widget") {
    return "Panel = { Name = \"" + name + "\", Type = \"" + type +
           "\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = { " + children + " } }\n";
}

inline std::string SettingsPanelFile() { return PanelFile("Settings", SettingsChildren()); }

inline std::string PromptPanelFile() {
    return PanelFile("Prompt", R"({ Name = "namebox", Pos = { 0.1, 0.1 }, Size = { 0.8, 0.1 } },
        { Name = "messagebox", Pos = { 0.1, 0.3 }, Size = { 0.8, 0.2 } },
        { Name = "btn_ok", Pos = { 0.4, 0.7 }, Size = { 0.2, 0.1 } })");
}

inline std::string YesNoPanelFile() {
    return PanelFile("Yesno", R"({ Name = "YesNoHeading", Pos = { 0.1, 0.05 }, Size = { 0.8, 0.1 } },
        { Name = "YesNoText", Pos = { 0.1, 0.2 }, Size = { 0.8, 0.2 } },
        { Name = "YesNoImage", Pos = { 0.1, 0.45 }, Size = { 0.1, 0.1 } },
        { Name = "YesWidget", Pos = { 0.2, 0.7 }, Size = { 0.2, 0.1 } },
        { Name = "NoWidget", Pos = { 0.6, 0.7 }, Size = { 0.2, 0.1 } })");
}

}  // namespace settingstest
