#pragma once
// gameflow::GameCheatUI: the developer's cheat panel. Any code adds entries (a page name, a
// callback and a user value); the panel first lists the page names, then the entries of the
// chosen page, a fixed number of rows at a time with up, down and quit buttons, and runs an
// entry when its row is clicked. Ctrl+C shows and hides it. It exists only while the
// application allows cheats.
//
// The pages, the rows and the attached panel form one registry for the process
// (GameCheatUI::Instance). The game makes its concrete panel (row count, size, pictures and
// font), hands it to Attach, then adds its entries (attaching drops every page) and calls
// Tick once per frame. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/ui/code/ui_code_panel.h"

namespace gameflow {

// Reports the entry's label; with activate set it first performs the cheat.
using CheatCallback = std::string (*)(bool activate, uint32_t user);

struct CheatEntry {
    std::string text = "nothing yet";
    CheatCallback callback = nullptr;
    uint32_t user = 0;
};

struct CheatPage {
    int32_t hash = -1;  // the name's case-insensitive hash; -1 for an empty name
    std::string name;
    std::vector<std::unique_ptr<CheatEntry>> entries;
    int32_t scroll = 0;  // the entry shown in the first row
};

struct CheatRow {
    CheatEntry* entry = nullptr;     // shown in the row, or none
    ui::UIWidget* button = nullptr;  // a child of the panel widget
};

class GameCheatUI : public ui::UICodePanel {
public:
    static constexpr const char* kPanelName = "__CHEAT_PANEL";
    static constexpr float kRefreshSeconds = 0.1f;

    // The process's registry.
    struct Registry {
        std::string currentPage;  // empty: the page list shows
        std::vector<std::unique_ptr<CheatPage>> pages;
        std::vector<std::unique_ptr<CheatRow>> rows;
        std::unique_ptr<GameCheatUI> panel;
        bool visible = false;  // wanted on screen; the game may read and write it
        int32_t pageListScroll = 0;
        math::Counter refresh;
    };
    static Registry& Instance();

    // Only while the application allows cheats: drops the previous panel, every page and
    // row, keeps the new panel and builds it over the letterbox area.
    static void Attach(std::unique_ptr<GameCheatUI> panel);
    static void AddEntry(const std::string& page, CheatCallback callback, uint32_t user);
    // The first page whose name matches without regard to case, or null.
    static CheatPage* FindPage(const std::string& name);
    // Once per frame: Ctrl+C toggles (not while a text is edited), the rows refresh every
    // 0.1 s while visible. dt in seconds.
    static void Tick(float dt);

    // The buttons' click handlers (user data: the registry).
    static bool OnRowClicked(void* registry, int32_t eventId, ui::UIWidget* widget);
    static bool OnUp(void* registry, int32_t eventId, ui::UIWidget* widget);
    static bool OnDown(void* registry, int32_t eventId, ui::UIWidget* widget);
    static bool OnQuit(void* registry, int32_t eventId, ui::UIWidget* widget);

    // ---- Added virtual operations ----
    // Rows shown at a time.
    virtual int32_t GetRowCount() const = 0;
    // The panel's width and height as fractions of the letterbox area.
    virtual math::Vec2 GetSizeFactors() const = 0;

private:
    static bool CheatsOn();
    static void Build(Registry& registry);
    static void RefreshRows(Registry& registry);
};

}  // namespace gameflow
