/*
 * Fills a scroll list from the our-stories table, using a callback to dress each row. Init gives
 * the list the addresses of the table's records and registers the page as the callback's user
 * value. The list passes both back to SetupItem, which copies the record's picture and texts into
 * the row and ties the record to the link button. OnGameLinkClicked later reads the record from
 * that button to build the address.
 */
#include "wvh/ui/subpanels/wvh_subpanel_ourstories.h"

#include <string>

#include "engine/graphics/window/window_handler.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "engine/ui/widget/widget_names.h"
#include "engine/web/links/link_settings.h"
#include "engine/web/links/link_url.h"
#include "wvh/data/presentation_tables.h"

namespace wvh {

namespace {

constexpr const char* kListName = "os_scrolllist";
constexpr const char* kIconName = "os_gameicon";
constexpr const char* kNameName = "os_gamename";
constexpr const char* kDescriptionName = "os_gamedesc";
constexpr const char* kLinkName = "os_upsell";

}  // namespace

WVHSubpanelOurstories::WVHSubpanelOurstories(ui::UIWidget* holder) : WVHSubpanel(holder) {}

void WVHSubpanelOurstories::Init() {
    if (!m_Root) return;
    // Asking for the scroll-list kind is what makes the static_cast valid; a widget found by name
    // alone could be of another class.
    auto* list = static_cast<ui::UIScrollList*>(m_Root->FindOfKind(kListName, ui::kKindScrollList));
    if (!list) return;

    // The items are the table's records: the list never frees them.
    list->ClearItems();
    // Each item's value is the address of a record, not a copy, so the table must not drop or move
    // its records while the list holds items.
    WVHOurStoriesData::Instance().ForEach(
        [list](const WVHOurStoriesInfo& entry) { list->AddItem(reinterpret_cast<uintptr_t>(&entry), -1, nullptr); });
    list->SetItemCallback(ui::UIScrollList::kItemFill, &WVHSubpanelOurstories::SetupItem,
                          reinterpret_cast<uintptr_t>(this));
}

bool WVHSubpanelOurstories::SetupItem(ui::UIScrollList* /*list*/, ui::UIWidget* item, uintptr_t entry, uintptr_t page) {
    auto* info = reinterpret_cast<WVHOurStoriesInfo*>(entry);
    // Reports true here as well as after a full setup, so the result does not tell whether the row
    // was filled.
    if (!item || !info) return true;
    item->SetColor(1.0f, 1.0f, 1.0f, 0.7f);
    if (ui::UIWidget* icon = item->FindChild(kIconName)) icon->SetStateImage(0, info->icon);
    if (ui::UIWidget* name = item->FindChild(kNameName)) name->SetText(info->name);
    if (ui::UIWidget* description = item->FindChild(kDescriptionName)) description->SetText(info->description);
    if (ui::UIWidget* link = item->FindChild(kLinkName)) {
        // The button carries the record while the handler carries the page, so one handler serves
        // all rows.
        link->SetUserData(info, nullptr, false);
        link->SetEventHandler(ui::kEventLmbRelease, {&ui::CallMember<&WVHSubpanelOurstories::OnGameLinkClicked>,
                                                     reinterpret_cast<WVHSubpanelOurstories*>(page)});
        link->SetVisible(false);
    }
    return true;
}

void WVHSubpanelOurstories::OnGameLinkClicked(int32_t /*eventId*/, ui::UIWidget* widget) {
    // The cast must name the type SetupItem stored, since user data is an untyped pointer.
    const auto* info = widget ? static_cast<const WVHOurStoriesInfo*>(widget->GetUserData()) : nullptr;
    graphics::WindowHandler* window = graphics::WindowHandler::Instance();
    if (!info || !window) return;
    // The builder percent-encodes every value; the window's opener takes plain http and https
    // addresses only and hands them to the system as one argument.
    window->OpenURL(web::BuildLinkUrl(kLinkGameId, kLinkKind, info->gameID, web::GetLinkPartner()));
}

}  // namespace wvh
