// Achievements: the list panel of every listed achievement, as a scroll list whose items
// are the records or as numbered rows paged by two scroll buttons.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gameflow/achievements/achievements.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/scroll/ui_scroll_list.h"

namespace gameflow {

namespace {

// Indexed by RowWidget, so the order must follow that enum. "%.2d" pads the row number to two
// digits: row 3 has its header in "achievement_header03".
constexpr const char* kRowFormats[Achievements::kRowFormatCount] = {
    "achievement_header%.2d", "achievement_body%.2d", "achievement_progress%.2d", "achievement_icon%.2d"};

// Also indexed by RowWidget. These names carry no number because OnFillItem searches for them
// inside one cell at a time.
constexpr const char* kItemWidgetNames[Achievements::kRowWidgetCount] = {
    "achievement_header",        "achievement_body",          "achievement_progress",
    "achievement_icon",          "achievement_reward",        "achievement_reward_icon",
    "achievement_reward_amount", "achievement_reward_claim",  "achievement_fb",
    "achievement_tweet"};

}  // namespace

// The reward and share roles lie past kRowFormatCount and have no numbered form; the range check
// gives them an empty name instead of reading past the table.
std::string Achievements::GetRowFormat(RowWidget role) const {
    return role >= 0 && role < kRowFormatCount ? kRowFormats[role] : "";
}

std::string Achievements::GetItemWidgetName(RowWidget role) const {
    return role >= 0 && role < kRowWidgetCount ? kItemWidgetNames[role] : "";
}

// A hidden achievement becomes listed once level 1 counts as awarded, which IsAwarded also grants
// from the hidden store. A null record is not listed.
bool Achievements::IsListed(const AchievementInfo* record) const {
    return record && (!record->hidden || IsAwarded(record->name, 1));
}

// Filters a fresh vector of pointers on each call, so the load order is kept and a hidden
// achievement awarded meanwhile turns up at the next fill.
std::vector<AchievementInfo*> Achievements::ListedRecords() const {
    std::vector<AchievementInfo*> listed = Data().InLoadOrder();
    listed.erase(std::remove_if(listed.begin(), listed.end(), [this](AchievementInfo* r) { return !IsListed(r); }),
                 listed.end());
    return listed;
}

// ---- Opening ---------------------------------------------------------------------------------

void Achievements::OpenListPanel() {
    // A pop-up that still exists is reused with its rows or scroll list; only its close buttons
    // are wired again.
    UIPopup* popup = GetListPopup();
    if (popup) {
        popup->WireCloseButtons();
    } else {
        if (!CreateListPopup()) return;
        popup = GetListPopup();
    }
    // CreateListPopup leaves m_scrollList null when the panel has no such list, and that picks the
    // numbered rows. Both forms are refilled on each opening to show awards and counters as they
    // stand now; the numbered rows also return to the first page.
    if (m_scrollList) {
        FillScrollList();
    } else {
        m_firstShown = 0;
        FillListRows();
    }
    if (ui::UIWidget* service = popup->GetWidget(kServiceWidget))
        service->SetEventHandler(ui::kEventLmbRelease, {&Achievements::OnServiceClick, this});
    Popups().StartPopup(popup->GetName(), 0, 0, false, ListPopupStartsImmediately());
    OnListOpened();
}

// Builds the panel and finds its widgets. The name is stored only after the panel is known to
// exist, because OpenListPanel fetches the new pop-up again through GetListPopup.
bool Achievements::CreateListPopup() {
    UIPopup* popup = Popups().CreatePopup(GetListPanelFile(), kCloseWidget);
    if (!popup || !popup->GetPanel()) return false;
    MakeDialog(*popup);
    m_listPopupName = popup->GetName();
    // The row and button pointers belong to the panel built before, so they are dropped before
    // anything is looked up in the new one.
    m_rows.clear();
    m_scrollUp = nullptr;
    m_scrollDown = nullptr;
    ui::UIWidget& panel = *popup->GetPanel();
    m_scrollList = static_cast<ui::UIScrollList*>(panel.FindOfKind(GetListName(), ui::kKindScrollList));
    if (m_scrollList) {
        // The callbacks are static and get this object back as an integer, so it has to outlive
        // the list's use of them.
        const auto user = reinterpret_cast<uintptr_t>(this);
        m_scrollList->SetItemCallback(ui::UIScrollList::kItemFill, &Achievements::OnFillItem, user);
        m_scrollList->SetItemCallback(ui::UIScrollList::kItemReleased, &Achievements::OnItemReleased, user);
        return true;
    }
    // Reached only without a scroll list; with one, the buttons stay null and m_rows empty.
    m_scrollUp = panel.FindChild(kScrollUpWidget);
    m_scrollDown = panel.FindChild(kScrollDownWidget);
    if (m_scrollUp) m_scrollUp->SetEventHandler(ui::kEventLmbRelease, {&Achievements::OnScrollUp, this});
    if (m_scrollDown) m_scrollDown->SetEventHandler(ui::kEventLmbRelease, {&Achievements::OnScrollDown, this});
    FindNumberedRows(panel);
    return true;
}

// Rows 1, 2, ... until the first number without its key widget.
void Achievements::FindNumberedRows(ui::UIWidget& panel) {
    // The key widget alone decides how many rows there are. With headers 01, 02 and 04 the search
    // stops at 3 and finds two rows. A row's other widgets may be missing, and FillListEntry
    // passes over those.
    const RowWidget key = RowsKeyedByIcon() ? kRowIcon : kRowHeader;
    for (int32_t k = 1;; ++k) {
        ui::UIWidget* keyWidget = panel.FindChildF(GetRowFormat(key).c_str(), k);
        if (!keyWidget) break;
        ListRow row;
        for (int32_t role = 0; role < kRowFormatCount; ++role)
            row.widgets[role] = role == key ? keyWidget : panel.FindChildF(GetRowFormat(RowWidget(role)).c_str(), k);
        m_rows.push_back(row);
    }
}

void Achievements::FillScrollList() {
    // Without clearing, reopening the panel would list every record twice. The item key is the
    // record's address, which OnFillItem and ItemRecordOf cast back, so the items hold good only
    // until the achievement table is loaded again.
    m_scrollList->ClearItems();
    for (AchievementInfo* record : ListedRecords()) m_scrollList->AddItem(reinterpret_cast<uintptr_t>(record), -1, nullptr);
}

// ---- Numbered rows ---------------------------------------------------------------------------

void Achievements::FillListRows() {
    const std::vector<AchievementInfo*> listed = ListedRecords();
    const int32_t count = static_cast<int32_t>(listed.size());
    const int32_t rows = static_cast<int32_t>(m_rows.size());
    for (int32_t i = 0; i < rows; ++i) {
        // Rows past the last record get null, which empties them. With 10 listed, 4 rows and
        // m_firstShown 8, the rows show records 8 and 9 and then two blanks; 4 + 8 < 10 fails, so
        // the down button hides while the up button stays.
        const int32_t index = m_firstShown + i;
        FillListEntry(m_rows[i], index < count ? listed[index] : nullptr);
    }
    if (m_scrollDown) m_scrollDown->SetVisible(rows + m_firstShown < count);
    if (m_scrollUp) m_scrollUp->SetVisible(m_firstShown > 0);
}

// direction +1 pages down, -1 up, by the scroll step.
void Achievements::ScrollRows(int32_t direction) {
    const int32_t records = static_cast<int32_t>(Data().GetRecords().Count());
    const int32_t rows = static_cast<int32_t>(m_rows.size());
    if (direction > 0) {
        if (rows + m_firstShown >= records) return;
        m_firstShown = std::clamp(m_firstShown + GetScrollStep(), 0, std::max(records - 1, 0));
    } else {
        if (m_firstShown < 1) return;
        // Stops at the first record: a step of 4 from position 2 gives 0, not -2.
        m_firstShown = std::max(m_firstShown - GetScrollStep(), 0);
    }
    FillListRows();
}

// ---- One row ---------------------------------------------------------------------------------

void Achievements::FillListEntry(ListRow& row, AchievementInfo* record) {
    row.record = record;
    std::string suffix;
    // The suffix is empty below level 2 and "_2" at level 2, so the header key "x" becomes "x_2".
    // It reads the awarded store alone, while IsAwarded also accepts the hidden store; awarded can
    // therefore be true with an empty suffix.
    if (record) GetAwardLevel(record, &suffix);
    const bool awarded = record && IsAwarded(record->name, 1);

    if (ui::UIWidget* header = row.Get(kRowHeader))
        ui::UIWidget::SetTextF(header, "%s%s", record ? record->header.c_str() : "", suffix.c_str());
    if (ui::UIWidget* body = row.Get(kRowBody)) {
        // The locked text replaces the level suffix; the two are never joined.
        const bool locked = record && LockedBodyWhenUnawarded() && !awarded;
        // An empty row (past the last record) must not keep the text of the record before.
        ui::UIWidget::SetTextF(body, "%s%s", record ? record->body.c_str() : "",
                               locked ? "_locked" : suffix.c_str());
    }
    if (ui::UIWidget* progress = row.Get(kRowProgress)) {
        std::string text;
        // FormatProgress leaves -1 when there is nothing to measure, and a progress bar is then
        // hidden. A widget of another kind just takes the text.
        float fraction = -1.0f;
        if (record) FormatProgress(text, record, &fraction);
        if (progress->GetKind() != ui::kKindProgress) {
            progress->SetText(text);
        } else if (fraction < 0.0f) {
            progress->SetVisible(false);
        } else {
            // The same bar may have been hidden for an earlier record, so it has to be shown again
            // explicitly.
            progress->SetVisible(true);
            static_cast<ui::UIProgress*>(progress)->SetProgress(fraction, false);
            progress->SetText(text);
        }
    }
    if (ui::UIWidget* icon = row.Get(kRowIcon)) {
        std::string image;
        // An icon with bracketed alternatives is settled by AlternativeIcon. A plain "cup" goes on
        // below: where locked icons are in use it gives "cup_locked" before the award, "cup" at
        // level 1 and "cup_2" at level 2. A null record leaves the image name empty.
        if (record && !AlternativeIcon(*record, suffix, awarded, image)) {
            if (LockedIconWhenUnawarded() && suffix.empty())
                image = awarded ? record->icon : record->icon + "_locked";
            else
                image = record->icon + suffix;
        }
        icon->SetStateImage(0, image);
    }
    BindShareButtons(row);
}

// Sets visibility and handlers on each fill, since the widget may have served another record. The
// handlers receive only this object, so the record is found again at click time by ItemRecordOf.
void Achievements::BindShareButtons(const ListRow& row) {
    const bool awarded = row.record && IsAwarded(row.record->name, 1);
    if (ui::UIWidget* tweet = row.Get(kRowTweet)) {
        tweet->SetVisible(awarded);
        tweet->SetEventHandler(ui::kEventLmbRelease, {&Achievements::OnTweetClicked, this});
    }
    if (ui::UIWidget* fb = row.Get(kRowFb)) {
        fb->SetVisible(awarded);
        fb->SetEventHandler(ui::kEventLmbRelease, {&Achievements::OnFbClicked, this});
    }
}

// Climbs from the clicked widget through its parents until one is the widget of an active cell,
// then turns that cell's item key back into the record. Null when no ancestor is a cell holding an
// item, or when the panel uses numbered rows.
AchievementInfo* Achievements::ItemRecordOf(const ui::UIWidget* widget) const {
    if (!m_scrollList) return nullptr;
    for (; widget; widget = widget->GetParent())
        for (const auto& cell : m_scrollList->GetActiveCells())
            if (cell->widget == widget && cell->item) return reinterpret_cast<AchievementInfo*>(cell->item->key);
    return nullptr;
}

// ---- Handlers ----------------------------------------------------------------------------------

// A cell's row lives only while the cell is filled: the cells are reused for other items.
bool Achievements::OnFillItem(ui::UIScrollList*, ui::UIWidget* widget, uintptr_t key, uintptr_t user) {
    auto* self = reinterpret_cast<Achievements*>(user);
    if (!widget) return false;
    ListRow row;
    // Item widgets are optional: FillListEntry skips a role whose lookup finds nothing.
    for (int32_t role = 0; role < kRowWidgetCount; ++role)
        row.widgets[role] = widget->FindChild(self->GetItemWidgetName(RowWidget(role)));
    self->FillListEntry(row, reinterpret_cast<AchievementInfo*>(key));
    return true;
}

bool Achievements::OnItemReleased(ui::UIScrollList*, ui::UIWidget*, uintptr_t, uintptr_t user) {
    reinterpret_cast<Achievements*>(user)->OnListItemDeselected();
    return true;
}

bool Achievements::OnScrollUp(void* self, int32_t, ui::UIWidget*) {
    static_cast<Achievements*>(self)->ScrollRows(-1);
    return true;
}

bool Achievements::OnScrollDown(void* self, int32_t, ui::UIWidget*) {
    static_cast<Achievements*>(self)->ScrollRows(1);
    return true;
}

bool Achievements::OnServiceClick(void*, int32_t, ui::UIWidget*) { return true; }

// A click that leads to no record calls no hook, yet still returns true.
bool Achievements::OnFbClicked(void* self, int32_t, ui::UIWidget* widget) {
    auto* achievements = static_cast<Achievements*>(self);
    if (AchievementInfo* record = achievements->ItemRecordOf(widget)) achievements->OnFbClick(record);
    return true;
}

bool Achievements::OnTweetClicked(void* self, int32_t, ui::UIWidget* widget) {
    auto* achievements = static_cast<Achievements*>(self);
    if (AchievementInfo* record = achievements->ItemRecordOf(widget)) achievements->OnTweetClick(record);
    return true;
}

}  // namespace gameflow
