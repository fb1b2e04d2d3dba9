// The profile list dialog ("Profile"): its rows or its scroll list, the arrows, the row
// clicks that pick the current profile, OK, and deleting profiles. The profiles live in the
// save store; the dialog only shows them and calls the store.

#include <algorithm>

#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_point.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/strings/unicode.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/settings/game_settings.h"
#include "engine/gameflow/settings/settings_app_hooks.h"
#include "engine/text/localization/localize.h"
#include "engine/ui/input/modifier_keys.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "engine/ui/widget/widget_names.h"

namespace gameflow {

// The event handlers the dialog binds; each forwards to the settings object in its user data.
class ProfileDialogEvents {
public:
    static bool RowClicked(void* self, int32_t, ui::UIWidget* widget) {
        static_cast<GameSettings*>(self)->OnProfileRowClick(widget);
        return true;
    }
    static bool OkClicked(void* self, int32_t, ui::UIWidget* widget) {
        static_cast<GameSettings*>(self)->OnProfileOk(widget);
        return true;
    }
    static bool NewClicked(void* self, int32_t, ui::UIWidget*) {
        static_cast<GameSettings*>(self)->OpenCreateProfile();
        return true;
    }
    static bool DeleteClicked(void* self, int32_t, ui::UIWidget*) {
        static_cast<GameSettings*>(self)->AskDeleteProfile();
        return true;
    }
    static bool DeleteConfirmed(void* self, int32_t, ui::UIWidget*) {
        static_cast<GameSettings*>(self)->DeleteCurrentProfile();
        return true;
    }
    static bool UpClicked(void* self, int32_t, ui::UIWidget*) {
        static_cast<GameSettings*>(self)->ScrollProfiles(-1);
        return true;
    }
    static bool DownClicked(void* self, int32_t, ui::UIWidget*) {
        static_cast<GameSettings*>(self)->ScrollProfiles(1);
        return true;
    }
    static bool CreateConfirmed(void* self, int32_t, ui::UIWidget* widget) {
        static_cast<GameSettings*>(self)->ConfirmCreateProfile(widget);
        return true;
    }
    static bool CreateCancelled(void* self, int32_t, ui::UIWidget*) {
        static_cast<GameSettings*>(self)->CloseCreateProfile();
        return true;
    }

    // Scroll-list items carry the ids 1..count: item n shows profile n - 1.
    static bool FillItem(ui::UIScrollList*, ui::UIWidget* widget, uintptr_t key, uintptr_t self) {
        // No click handler is bound here, because the list reports picks through ItemSelected.
        reinterpret_cast<GameSettings*>(self)->FillProfileRow(widget, ProfileOf(key), false);
        return true;
    }
    static bool ItemSelected(ui::UIScrollList*, ui::UIWidget* widget, uintptr_t key, uintptr_t self) {
        auto* settings = reinterpret_cast<GameSettings*>(self);
        // The click handler goes first, as it reads the row's text to switch the profile. In list
        // mode it repaints nothing, so the selected colours are put on here.
        settings->OnProfileRowClick(widget);
        settings->SetupSelectedProfileEntry(widget, ProfileOf(key));
        return true;
    }
    static bool ItemReleased(ui::UIScrollList*, ui::UIWidget* widget, uintptr_t key, uintptr_t self) {
        reinterpret_cast<GameSettings*>(self)->SetupProfileEntry(widget, ProfileOf(key));
        return true;
    }

private:
    // Id 1 gives index 0 and id 5 gives index 4. An id of 0 would give -1, which FillProfileRow
    // shows as an empty row.
    static int32_t ProfileOf(uintptr_t key) { return static_cast<int32_t>(key) - 1; }
};

namespace {

// The row itself when the part has no name of its own, else the row's child of that name.
ui::UIWidget* RowPart(ui::UIWidget* row, const std::string& name) {
    // Callers test the result before use, so a missing row and a missing part are both skipped
    // quietly.
    if (!row) return nullptr;
    return name.empty() ? row : row->FindChild(name);
}

// Profile names are shown as typed: a name that happens to be a string-table key must not
// turn into that key's text, and a row click finds its profile by the text shown.
void ShowLiteralText(ui::UIWidget* widget, const std::string& text, uint32_t colour) {
    if (!widget) return;
    widget->GetTextBlock().SetLocalize(false);
    widget->SetText(text);
    widget->GetTextBlock().SetColor(colour);
}

// Compares without regard to case, so "Anna" equals "ANNA". Widening first lets the upper-casing
// work on characters instead of single UTF-8 bytes.
bool SameProfileName(const std::string& a, const std::string& b) {
    return util::ToUpperWide(util::Utf8ToWide(a)) == util::ToUpperWide(util::Utf8ToWide(b));
}

// The result may be null. SetupProfilePanel accepts that and returns, so callers pass it on
// untested.
UIPopup* FindProfilePopup(const GameSettings& settings) {
    return settings.GetPopupManager().GetPopup(GameSettings::kProfilePopup, false, false);
}

// Opens "CreateProfile" and fills it afresh.
void StartCreateProfile(GameSettings& settings) {
    // With bind false the fields are refilled and the name box takes the edit focus, while the
    // handlers stay as they are.
    if (UIPopup* create = settings.GetPopupManager().StartPopup(GameSettings::kCreateProfilePopup))
        settings.SetupCreateProfile(create, false);
}

// The text box shows the text; its editable switch is off meanwhile, so that a key is shown
// as its string-table text (editable text is never translated).
void SetFixedText(ui::UIWidget* box, const std::u16string& text, bool editableAfterwards) {
    box->SetEditable(false);
    box->SetText(text);
    box->SetEditable(editableAfterwards);
}

// The default name's text; when a profile has it already, the first of the name with 1, 2,
// ... 9 appended that no profile has (the plain name when all are taken).
std::u16string FreeDefaultName(const std::string& key) {
    const std::u16string name = LocalizeW(key, std::string());
    save::GameRMS* store = save::GameRMS::Instance();
    if (!store || !store->HasProfileNamed(name)) return name;
    // If the default name is "Player" and both "Player" and "Player1" exist, the second pass
    // returns "Player2".
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        const std::u16string candidate = name + digit;
        if (!store->HasProfileNamed(candidate)) return candidate;
    }
    // Whether this taken name is accepted is settled later, when ConfirmCreateProfile puts it to
    // the store.
    return name;
}

}  // namespace

// ---- The profile list ---------------------------------------------------------------------

void GameSettings::OpenProfilePanel() {
    UIPopupManager& popups = GetPopupManager();
    save::GameRMS* store = save::GameRMS::Instance();
    // With no profile there is nothing to pick, so the player goes straight to creating one. A
    // missing store takes the same way.
    if (!store || store->GetProfileCount() <= 0) {
        StartCreateProfile(*this);
        return;
    }
    UIPopup* popup = popups.StartPopup(kProfilePopup);
    if (!popup) return;

    // Read before SetupProfilePanel, which selects item 1 in list mode. The SelectItem call
    // further down then moves the selection to this profile.
    const int32_t current = store->GetCurrentProfileIndex();
    // Moves the window of visible rows just far enough to show the current profile. With 5 rows,
    // first profile 0 and current 7, the first becomes 7 - 5 + 1 = 3, so rows show 3 to 7. The row
    // count comes from an earlier SetupProfilePanel; while it is 0 the step is skipped.
    if (!UseProfileScrollList() && m_profileRows > 0 && current >= 0) {
        if (current < m_firstProfile) m_firstProfile = current;
        if (current >= m_firstProfile + m_profileRows) m_firstProfile = current - m_profileRows + 1;
    }
    SetupProfilePanel(popup, false);
    if (UseProfileScrollList() && m_profileList && current >= 0) {
        // The list lays its new items out on its tick; scrolled before that, it would
        // measure the way against the grid it had before it was filled.
        m_profileList->Tick(0.0f);
        // Scrolling is given the zero-based index, selecting the item id, which is one higher:
        // profile 4 is scrolled to as 4 and selected as 5.
        m_profileList->ScrollToItem(current);
        m_profileList->SelectItem(static_cast<uintptr_t>(current + 1));
    }
}

// Fills the dialog from the store's present state, so it is called again after each scroll, pick
// or deletion. Handlers of rows, arrows and buttons are attached only when bind is set, whereas
// the list callbacks are set on each fill.
void GameSettings::SetupProfilePanel(UIPopup* popup, bool bind) {
    save::GameRMS* store = save::GameRMS::Instance();
    if (!popup || !popup->GetPanel() || !store) return;
    ui::UIWidget* panel = popup->GetPanel();
    const int32_t count = store->GetProfileCount();
    // Deletions can leave the window starting past the end. With first profile 4 and 4 profiles
    // left it moves back to 3; with none left it becomes 0.
    if (m_firstProfile > 0 && m_firstProfile >= count) m_firstProfile = std::max(count - 1, 0);

    if (UseProfileScrollList()) {
        // Looked up once and then kept in the member, which OpenProfilePanel also uses to tick,
        // scroll and select.
        if (!m_profileList)
            m_profileList =
                static_cast<ui::UIScrollList*>(panel->FindOfKind(GetProfileListName(), ui::kKindScrollList));
        if (m_profileList) {
            using Events = ProfileDialogEvents;
            const auto self = reinterpret_cast<uintptr_t>(this);
            // The old items must go first, or a refill would add the ids 1 to count a second time.
            m_profileList->ClearItems();
            m_profileList->SetItemCallback(ui::UIScrollList::kItemFill, &Events::FillItem, self);
            m_profileList->SetItemCallback(ui::UIScrollList::kItemSelected, &Events::ItemSelected, self);
            m_profileList->SetItemCallback(ui::UIScrollList::kItemReleased, &Events::ItemReleased, self);
            for (int32_t id = 1; id <= count; ++id) m_profileList->AddItem(static_cast<uintptr_t>(id), -1, nullptr);
            m_profileList->SelectItem(1);
        }
    } else {
        int32_t rows = 0;
        const std::string format = GetProfileEntryFormat();
        // Row widgets are numbered from 1 and the loop stops at the first missing number, so
        // children 1, 2 and 4 count as two rows. The first row shows profile m_firstProfile, the
        // second the one after it.
        while (ui::UIWidget* row = panel->FindChildF(format.c_str(), rows + 1)) {
            FillProfileRow(row, m_firstProfile + rows, bind);
            ++rows;
        }
        // ScrollProfiles and OpenProfilePanel need this count to know which profile the last row
        // shows.
        m_profileRows = rows;
        if (bind) {
            // The arrows are looked up only while binding. Later refreshes use the kept pointers,
            // and a dialog without arrows leaves them null.
            m_profileArrowUp = popup->GetWidget("arrowup");
            m_profileArrowDown = popup->GetWidget("arrowdown");
            if (m_profileArrowUp)
                m_profileArrowUp->SetEventHandler(ui::kEventLmbRelease, {&ProfileDialogEvents::UpClicked, this});
            if (m_profileArrowDown)
                m_profileArrowDown->SetEventHandler(ui::kEventLmbRelease, {&ProfileDialogEvents::DownClicked, this});
        }
        const bool canGoUp = m_firstProfile > 0;
        // Compares the profile in the last row with the last profile. With first 2, 5 rows and 8
        // profiles the last row shows 6, and 6 < 7 allows one more step.
        const bool canGoDown = m_firstProfile + rows - 1 < count - 1;
        // Hiding arrows and disabling them are separate choices. Either, both or neither may
        // apply, and with neither the arrows stay untouched.
        if (ShowProfileArrows()) {
            if (m_profileArrowUp) m_profileArrowUp->SetVisible(canGoUp);
            if (m_profileArrowDown) m_profileArrowDown->SetVisible(canGoDown);
        }
        if (EnableProfileArrows()) {
            if (m_profileArrowUp) m_profileArrowUp->SetActive(canGoUp);
            if (m_profileArrowDown) m_profileArrowDown->SetActive(canGoDown);
        }
    }

    if (bind) {
        popup->SetWidgetHandler("OkBtn", {&ProfileDialogEvents::OkClicked, this}, ui::kEventLmbRelease);
        popup->SetWidgetHandler("NewProfile", {&ProfileDialogEvents::NewClicked, this}, ui::kEventLmbRelease);
        popup->SetWidgetHandler("DeleteProfile", {&ProfileDialogEvents::DeleteClicked, this}, ui::kEventLmbRelease);
    }
}

// Moves the window by one profile per call. Without a store the count is 0, which rules out any
// step down.
void GameSettings::ScrollProfiles(int32_t direction) {
    save::GameRMS* store = save::GameRMS::Instance();
    const int32_t count = store ? store->GetProfileCount() : 0;
    if (direction < 0 && m_firstProfile >= 1) --m_firstProfile;
    // The same bound as canGoDown in SetupProfilePanel. The two must agree, or an arrow would be
    // offered for a step that is refused here.
    if (direction > 0 && m_profileRows > 0 && m_firstProfile + m_profileRows - 1 < count - 1) ++m_firstProfile;
    SetupProfilePanel(FindProfilePopup(*this), false);
}

void GameSettings::FillProfileRow(ui::UIWidget* row, int32_t index, bool bind) {
    if (!row) return;
    save::GameRMS* store = save::GameRMS::Instance();
    // Rows beyond the last profile get an empty text, and that empty text is what makes
    // OnProfileRowClick open the create dialog.
    if (store && index >= 0 && index < store->GetProfileCount()) {
        if (index == store->GetCurrentProfileIndex())
            SetupSelectedProfileEntry(row, index);
        else
            SetupProfileEntry(row, index);
    } else {
        ShowLiteralText(RowPart(row, GetProfileRowTextName()), std::string(), GetTextColor());
        // The background is reset too, since the same row may have shown the selected profile
        // before.
        if (ui::UIWidget* back = RowPart(row, GetProfileRowBackName())) back->SetColorARGB(GetRowColor());
    }
    if (bind) row->SetEventHandler(ui::kEventLmbRelease, {&ProfileDialogEvents::RowClicked, this});
}

// The index reaches the store without a range check. FillProfileRow tests it beforehand, and list
// items get their ids from the store's count.
void GameSettings::SetupSelectedProfileEntry(ui::UIWidget* row, int32_t index) {
    save::GameRMS* store = save::GameRMS::Instance();
    if (!row || !store) return;
    ShowLiteralText(RowPart(row, GetProfileRowTextName()), store->GetProfileName(index), GetSelectedTextColor());
    if (ui::UIWidget* back = RowPart(row, GetProfileRowBackName())) back->SetColorARGB(GetSelectedRowColor());
}

// Writes the name and both normal colours again, so a row that was selected before loses its
// highlight.
void GameSettings::SetupProfileEntry(ui::UIWidget* row, int32_t index) {
    save::GameRMS* store = save::GameRMS::Instance();
    if (!row || !store) return;
    ShowLiteralText(RowPart(row, GetProfileRowTextName()), store->GetProfileName(index), GetTextColor());
    if (ui::UIWidget* back = RowPart(row, GetProfileRowBackName())) back->SetColorARGB(GetRowColor());
}

// Serves fixed rows and list items alike. The profile is found from the text on the row, so the
// handler needs no row number and is unaffected by how far the window has scrolled.
void GameSettings::OnProfileRowClick(ui::UIWidget* row) {
    save::GameRMS* store = save::GameRMS::Instance();
    ui::UIWidget* text = RowPart(row, GetProfileRowTextName());
    if (!store || !text) return;
    const std::string name = text->GetDisplayText();
    if (name.empty()) {
        OpenCreateProfile();
        return;
    }
    for (int32_t i = 0; i < store->GetProfileCount(); ++i) {
        // The first match wins, and case is ignored, so the match does not depend on the capitals
        // shown in the row.
        if (!SameProfileName(store->GetProfileName(i), name)) continue;
        // A click on the profile already in use neither switches nor saves.
        if (i != store->GetCurrentProfileIndex()) {
            store->SetProfile(i);
            save::SaveProgress(store, save::SavePoint::kPlayers);
        }
        // Fixed rows are all repainted, because the old row must lose the highlight and the new
        // one gain it. In list mode ItemReleased and ItemSelected do this.
        if (!UseProfileScrollList()) SetupProfilePanel(FindProfilePopup(*this), false);
        return;
    }
}

void GameSettings::OnProfileOk(ui::UIWidget* widget) {
    save::GameRMS* store = save::GameRMS::Instance();
    // Without any profile OK does nothing and the dialog stays open.
    if (!store || store->GetProfileCount() <= 0) return;
    GetPopupManager().ClosePopup(kProfilePopup);
    // A store that keeps the display mode per profile may have just switched to a profile
    // that plays in the other mode.
    SettingsAppHooks& app = SettingsAppHooks::Get();
    // ToggleFullScreen is called only when the two modes differ, as it switches away from the
    // present one.
    if (app.AllowsFullscreen() && store->UsesProfileSettings() && app.IsFullscreen() != store->GetFullscreen())
        ToggleFullScreen(widget, false);
}

// ---- Creating a profile -------------------------------------------------------------------

void GameSettings::OpenCreateProfile() {
    save::GameRMS* store = save::GameRMS::Instance();
    if (!store) return;
    UIPopupManager& popups = GetPopupManager();
    // With a limit of 8, a count of 7 still opens the create dialog, while a count of 8 leads to
    // the prompt and leaves the profile list open.
    if (store->GetProfileCount() < GetMaxProfiles()) {
        StartCreateProfile(*this);
        popups.ClosePopup(kProfilePopup);
        return;
    }
    // The limit's text is built on the first refusal and reused for later ones.
    if (m_maxProfilesText.empty()) m_maxProfilesText = std::to_string(GetMaxProfiles());
    popups.StartPrompt(u"TOO_MANY_PROFILES", LocalizeWithParam("TOO_MANY_PROFILES_TXT", m_maxProfilesText), u"OK_TXT",
                       nullptr, nullptr);
}

void GameSettings::SetupCreateProfile(UIPopup* popup, bool bind) {
    if (!popup || !popup->GetPanel()) return;
    ui::UIWidget* nameBox = popup->GetWidget("NAME");
    if (nameBox) {
        // The name box starts empty, with a translated name that is made unique, or with the
        // default name as it stands. Only the translated one is compared with existing profiles.
        if (!PrefillProfileName()) {
            nameBox->SetEditable(true);
            nameBox->SetText(std::u16string());
        } else if (LocalizeDefaultName()) {
            SetFixedText(nameBox, FreeDefaultName(GetDefaultProfileName()), true);
        } else {
            SetFixedText(nameBox, util::Utf8ToWide(GetDefaultProfileName()), true);
        }
        nameBox->GetTextBlock().SetInputFilter(&ui::UIText::NameCharFilter);
        // The focus is taken when the dialog is filled for use, not while its handlers are being
        // bound.
        if (!bind) nameBox->GetHost().SetEditFocus(nameBox);
    }
    // The editable state is read as an argument, before SetFixedText turns it off, so the box
    // keeps the state it had.
    if (ui::UIWidget* location = popup->GetWidget("LOC"))
        SetFixedText(location, u"DEFAULT_LOC", location->GetTextBlock().IsEditable());

    if (bind) {
        popup->SetWidgetHandler("OKWidget", {&ProfileDialogEvents::CreateConfirmed, this}, ui::kEventLmbRelease);
        popup->SetWidgetHandler("CancelButton", {&ProfileDialogEvents::CreateCancelled, this}, ui::kEventLmbRelease);
        // Enter in the name box takes the same path as the OK button.
        if (nameBox) nameBox->SetEventHandler(ui::kEventTextEnter, {&ProfileDialogEvents::CreateConfirmed, this});
    }
}

void GameSettings::ConfirmCreateProfile(ui::UIWidget* widget) {
    UIPopupManager& popups = GetPopupManager();
    UIPopup* popup = popups.GetPopup(kCreateProfilePopup, false, false);
    save::GameRMS* store = save::GameRMS::Instance();
    // The limit is tested again here, because this is the step that really adds the profile.
    if (!popup || !store || store->GetProfileCount() >= GetMaxProfiles()) return;

    const ui::UIWidget* nameBox = popup->GetWidget("NAME");
    const ui::UIWidget* location = popup->GetWidget("LOC");
    // The displayed text is taken, since a box may hold a string-table key, as LOC does.
    const std::string name = nameBox ? nameBox->GetDisplayText() : std::string();
    const std::string place = location ? location->GetDisplayText() : std::string();
    // A refused name leaves the dialog open; the store keeps the reason as its error code.
    if (!store->IsProfileNameValid(name)) return;
    // Outer blanks are dropped, so " Ann " is added as "Ann". If the store refuses, the dialog
    // stays open and nothing is saved.
    if (!store->AddProfile(util::Trim(name), store->GetLanguage(), place)) return;
    popups.ClosePopup(kCreateProfilePopup);

    // A new profile starts fullscreen where the display mode follows the profile.
    SettingsAppHooks& app = SettingsAppHooks::Get();
    if (app.AllowsFullscreen() && store->UsesProfileSettings()) {
        store->SetFullscreen(true);
        if (!app.IsFullscreen()) ToggleFullScreen(widget, false);
    }
    // Saving comes last so that the display mode set above is included.
    save::SaveProgress(store, save::SavePoint::kPlayers);
}

void GameSettings::CloseCreateProfile() {
    // While no profile exists the player has to make one.
    save::GameRMS* store = save::GameRMS::Instance();
    // Cancel does not bring back the profile list.
    if (store && store->GetProfileCount() > 0) GetPopupManager().ClosePopup(kCreateProfilePopup);
}

// ---- Deleting profiles --------------------------------------------------------------------

void GameSettings::AskDeleteProfile() {
    save::GameRMS* store = save::GameRMS::Instance();
    if (!store) return;
    UIPopupManager& popups = GetPopupManager();
    // Holding Ctrl while cheats are allowed deletes all profiles without asking.
    if (SettingsAppHooks::Get().CheatsAllowed() && input::IsCtrlDown()) {
        while (store->GetProfileCount() > 0) store->DeleteProfile(0);
        save::SaveProgress(store, save::SavePoint::kPlayers);
        StartCreateProfile(*this);
        popups.ClosePopup(kProfilePopup);
        return;
    }
    const int32_t current = store->GetCurrentProfileIndex();
    if (current < 0 || current >= store->GetProfileCount()) return;

    static constexpr const char* kQuestion = "CONFIRM_DELETE_PROFILE";
    UIPopupManager::YesNoRequest request;
    // A question with the name must be resolved here to insert it; otherwise the bare key is
    // handed over.
    request.message = NameInDeleteQuestion() ? LocalizeWithParam(kQuestion, store->GetProfileName(current))
                                             : util::Utf8ToWide(kQuestion);
    request.yesText = UIPopupManager::kYesText;
    request.noText = UIPopupManager::kNoText;
    // Nothing is deleted until this handler runs, and it asks the store afresh for the current
    // profile.
    request.yesHandler = {&ProfileDialogEvents::DeleteConfirmed, this};
    request.popupName = UIPopupManager::kYesNoPopup;
    popups.StartYesNo(request);
}

void GameSettings::DeleteCurrentProfile() {
    if (save::GameRMS* store = save::GameRMS::Instance()) DeleteProfileAt(store->GetCurrentProfileIndex());
}

void GameSettings::DeleteProfileAt(int32_t index) {
    save::GameRMS* store = save::GameRMS::Instance();
    // Also catches a negative index, which DeleteCurrentProfile would pass on unchecked.
    if (!store || index < 0 || index >= store->GetProfileCount()) return;
    store->DeleteProfile(index);

    // Counted after the deletion. Of 3 profiles, deleting index 1 leaves 2 and selects min(1, 1) =
    // 1, the former third; deleting index 2 selects min(2, 1) = 1, the new last.
    const int32_t count = store->GetProfileCount();
    // The profile that moved into the freed place, or the new last one.
    if (count > 0) store->SetProfile(std::min(index, count - 1));
    // Saved after the new choice, so the deletion and the new current profile are stored together.
    save::SaveProgress(store, save::SavePoint::kPlayers);
    if (count == 0) {
        if (OpenCreateProfileWhenEmpty()) StartCreateProfile(*this);
        GetPopupManager().ClosePopup(kProfilePopup);
        return;
    }
    // The refill also pulls the window back if it now starts past the end.
    SetupProfilePanel(FindProfilePopup(*this), false);
}

}  // namespace gameflow
