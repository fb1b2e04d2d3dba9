#pragma once
// The game's developer tools, on only with the developer switch: the cheat panel (Ctrl+C)
// with its "Demo" page and the shop's pages (wvh::DebugFlags), and the views its entries
// turn on.
//
// The "Demo" page: the mouse overlay on and off, the atlas view (two of the main menu's
// buttons packed into an atlas page, drawn with the page's layout over the menu), the
// save-level dialog, a reload of the fonts and the way to the Lists screen (wv1_lists.h), the
// showcase of the scrolling widgets. Main thread only.

#include <string>

#include "wvh/objects/developer/wvh_game_cheat_ui.h"

namespace wv1 {

// The game's cheat panel: the shop's look (12 rows in 80 % of the width and the full height of
// the game area, in the story font on the framework's panel picture).
class WV1CheatUI : public wvh::WVHGameCheatUI {};

class DeveloperTools {
public:
    static constexpr const char* kPage = "Demo";

    // Attaches the cheat panel, fills its "Demo" page and has the game flow call Tick once
    // per frame; nothing unless cheats are allowed.
    static void Install();
    // Once per frame, after the screen's tick and before the frame's keys are forgotten:
    // the cheat panel's keys and rows (a level ticks them itself), the mouse overlay on the current
    // screen, a log line when the cheat panel opens or closes, the widget report on Ctrl+W
    // (wv1_widget_report.h), the line of the input the frame took (wv1_input_report.h), and
    // the atlas pages while the view is on. dt in seconds.
    static void Tick(float dt);
    // Over the main menu's frame: the atlas view while it is on.
    static void RenderViews();
    // Before the application shuts down: the views off, the packed buttons let go, the
    // level picker, the cheat panel and its pages dropped.
    static void Shutdown();

    // The "Demo" page's entries (labels; activating performs them).
    static std::string MouseOverlayEntry(bool activate, uint32_t user);
    static std::string AtlasViewEntry(bool activate, uint32_t user);
    static std::string SaveLevelEntry(bool activate, uint32_t user);
    static std::string ReloadFontsEntry(bool activate, uint32_t user);
    // Closes the cheat panel and changes the screen to the Lists screen.
    static std::string ListsScreenEntry(bool activate, uint32_t user);

    static bool IsMouseOverlayOn();
    static bool IsAtlasViewOn();
};

}  // namespace wv1
