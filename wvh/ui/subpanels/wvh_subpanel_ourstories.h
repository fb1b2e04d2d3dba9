#pragma once
// wvh::WVHSubpanelOurstories: the our-stories page of the main menu's slide-out menu: the
// scroll list "os_scrolllist" shows one item per entry of "infos/ourstories.lua", in table
// order, with the picture "os_gameicon" (Icon), the name "os_gamename" (Name) and the text
// "os_gamedesc" (Description). Each item's link button "os_upsell" is bound to open the
// game's outside link but stays hidden. The page keeps nothing between openings.

#include <cstdint>

#include "wvh/ui/subpanels/wvh_subpanel.h"

namespace ui {
class UIScrollList;
}

namespace wvh {

struct WVHOurStoriesInfo;

class WVHSubpanelOurstories : public WVHSubpanel {
public:
    // The link's kind for the builder: a title of the maker's, with its id.
    static constexpr uint32_t kLinkKind = 3;
    // The link id of this title, which the redirect service counts the link for.
    static constexpr const char* kLinkGameId = "mabel1";

    explicit WVHSubpanelOurstories(ui::UIWidget* holder);

    // Nothing without a holder or the list.
    void Init() override;

    // Fills the item widget of one entry; the list's item callback 0, with the page as its
    // user value.
    static bool SetupItem(ui::UIScrollList* list, ui::UIWidget* item, uintptr_t entry, uintptr_t page);
    // The "lmb_release" handler of an item's link button, whose user data is the entry: opens
    // the entry's outside link through the window's URL opener.
    virtual void OnGameLinkClicked(int32_t eventId, ui::UIWidget* widget);
};

}  // namespace wvh
