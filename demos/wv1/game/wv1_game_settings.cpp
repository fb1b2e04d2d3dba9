/*
 * Ties the settings popup and the new-player dialog to the current profile's difficulty, and marks
 * the selected row in the player list. In the settings popup a click on a difficulty box is
 * written to the profile and saved immediately; in the new-player dialog it only changes the boxes
 * and the tip, and confirming reads the boxes back. The engine's version of an overridden step
 * runs before the game's changes to its result. Difficulty is a number from 0 to 2 that also
 * indexes the box names and the click handlers.
 */
#include "demos/wv1/game/wv1_game_settings.h"

#include <string>
#include <vector>

#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_point.h"
#include "engine/core/strings/string_util.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/widget/widget.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/wvh_config.h"

namespace wv1 {

namespace {

// The widget's kind is tested before the static cast, so null or any other kind of widget gives
// null and callers need just one check.
ui::UICheckBox* AsCheckBox(ui::UIWidget* widget) {
    return widget && widget->GetKind() == ui::kKindCheckBox ? static_cast<ui::UICheckBox*>(widget) : nullptr;
}

// Ignores case, for state names and popup names alike.
bool SameSettingName(const std::string& a, const std::string& b) { return util::ToLower(a) == util::ToLower(b); }

// The game flow's current state is the one of that name.
bool CurrentStateIs(const std::string& name) {
    // With no current state the answer is false for any name, so IsOutsideMenu then returns true.
    const gameflow::GameState* current = gameflow::GameFlowManager::Instance().GetCurrent();
    return current && SameSettingName(current->GetName(), name);
}

// Can be null, so callers test it before reading or writing a difficulty.
wvh::WVHProfile* CurrentProfile() { return wvh::WVHSaveData::Instance().GetCurrentProfile(); }

// The panel's click handlers; the user data is the settings object.
struct Handlers {
    // An event callback is a plain function taking a void pointer, so the template makes one such
    // function for each member operation. The user data must be the WV1GameSettings pointer
    // itself, since it is cast back without a check.
    template <void (WV1GameSettings::*Operation)(ui::UIWidget*)>
    static bool RunOn(void* self, int32_t, ui::UIWidget* widget) {
        (static_cast<WV1GameSettings*>(self)->*Operation)(widget);
        return true;
    }
    static bool Close(void* self, int32_t, ui::UIWidget*) {
        static_cast<WV1GameSettings*>(self)->CloseSettings();
        return true;
    }
};

// Indexed by difficulty: 0 easy, 1 normal, 2 hard. SetupDifficulty pairs each entry with the box
// name at the same index, so the two arrays must keep the same order.
constexpr ui::UIWidget::EventCallback kSelectHandlers[3] = {
    &Handlers::RunOn<&WV1GameSettings::SelectEasy>,
    &Handlers::RunOn<&WV1GameSettings::SelectNormal>,
    &Handlers::RunOn<&WV1GameSettings::SelectHard>,
};

}  // namespace

WV1GameSettings::WV1GameSettings() = default;

WV1GameSettings::~WV1GameSettings() = default;

bool WV1GameSettings::IsOutsideMenu() const {
    return !CurrentStateIs(wvh::WVHConfig::Instance().GetMenuStateName());
}

// ---- The settings popup ----------------------------------------------------------------------

void WV1GameSettings::SetupSettingsPanel(gameflow::UIPopup* popup, bool bind) {
    // The engine sets the panel up first, so the OK handler, the slider knobs and the difficulty
    // boxes below are applied on top of its work. They are set whatever the value of bind.
    gameflow::GameSettings::SetupSettingsPanel(popup, bind);
    if (!popup || !popup->GetPanel()) return;
    popup->SetWidgetHandler("OK", {&Handlers::Close, this}, ui::kEventLmbRelease);
    for (const char* name : {"Music_volume2", "Sound_volume2"}) {
        ui::UIWidget* slider = popup->GetWidget(name);
        if (slider && slider->GetKind() == ui::kKindSlider) static_cast<ui::UISliderBase*>(slider)->SetIcon(kSliderKnob);
    }
    SetupDifficulty(*popup);
}

void WV1GameSettings::SetupDifficulty(gameflow::UIPopup& popup) {
    const wvh::WVHProfile* profile = CurrentProfile();
    // Without a profile the default still picks the tip's text, while the boxes themselves are
    // hidden below.
    const int32_t difficulty = profile ? profile->GetDifficulty() : kDefaultDifficulty;
    for (int32_t value = 0; value < 3; ++value) {
        ui::UIWidget* box = popup.GetWidget(kDifficultyBoxes[value]);
        if (!box) continue;
        box->SetVisible(profile != nullptr);
        // Comparing each index with the one difficulty ticks a single box: difficulty 1 ticks the
        // second and clears the first and third.
        if (ui::UICheckBox* checkBox = AsCheckBox(box)) checkBox->SetChecked(value == difficulty);
        box->SetEventHandler(ui::kEventLmbRelease, {kSelectHandlers[value], this});
    }
    // The tips are numbered from 1, so difficulty 0 shows tip 1 and difficulty 2 shows tip 3.
    ui::UIWidget::SetTextF(popup.GetWidget(kTipWidget), kTipKey, difficulty + 1);
}

// Makes the boxes act as one choice: the clicked box is ticked and its siblings are cleared. It
// serves both the settings popup and the new-player dialog, which it tells apart by the name of
// the root widget.
void WV1GameSettings::SelectDifficulty(ui::UIWidget* checkBox, int32_t difficulty) {
    if (!checkBox) return;
    if (ui::UIWidget* parent = checkBox->GetParent()) {
        for (int32_t value = 0; value < 3; ++value)
            if (ui::UICheckBox* box = AsCheckBox(parent->FindChild(kDifficultyBoxes[value])))
                box->SetChecked(box == checkBox);
    }
    // Covers a box the loop did not reach, because it has no parent or its name is not in the
    // list.
    if (ui::UICheckBox* clicked = AsCheckBox(checkBox)) clicked->SetChecked(true);

    // The tip is looked up from the root of the clicked box, so the text changes in the popup the
    // click came from.
    ui::UIWidget* root = checkBox->GetRoot();
    ui::UIWidget::SetTextF(root->FindChild(kTipWidget), kTipKey, difficulty + 1);
    // The new player's choice waits for the dialog's confirmation.
    wvh::WVHProfile* profile = CurrentProfile();
    if (profile && !SameSettingName(root->GetName(), kCreateProfilePopup)) {
        profile->SetDifficulty(difficulty);
        save::SaveProgress(save::GameRMS::Instance(), save::SavePoint::kSettings);
    }
    // A level took its difficulty when it began.
    if (CurrentStateIs(wvh::WVHConfig::GetGameStateName()))
        GetPopupManager().StartPromptNarrow("", kChangedInLevelKey, "OK_TXT", nullptr, nullptr);
}

// Closes the popup only if it is open, so a call at another time does nothing.
void WV1GameSettings::CloseSettings() {
    gameflow::UIPopupManager& popups = GetPopupManager();
    if (popups.IsPopupOpen(kSettingsPopup)) popups.ClosePopup(kSettingsPopup);
}

void WV1GameSettings::QuitGame() {
    if (graphics::WindowHandler* handler = graphics::WindowHandler::Instance()) handler->DestroyWindow();
}

// ---- Profiles --------------------------------------------------------------------------------

void WV1GameSettings::ConfirmCreateProfile(ui::UIWidget* widget) {
    // Easy is the result when no box is ticked or the dialog is not found. The ticks are read
    // before the engine's confirmation runs, so they do not depend on what it does to the dialog.
    int32_t difficulty = 0;
    if (gameflow::UIPopup* dialog = GetPopupManager().GetPopup(kCreateProfilePopup, false, false)) {
        const auto ticked = [dialog](int32_t value) {
            const ui::UICheckBox* box = AsCheckBox(dialog->GetWidget(kDifficultyBoxes[value]));
            return box && box->IsChecked();
        };
        // Normal wins over hard when both are ticked.
        if (ticked(2)) difficulty = 2;
        if (ticked(1)) difficulty = 1;
    }
    save::GameRMS* store = save::GameRMS::Instance();
    // The count before and after tells whether a profile was added: going from 2 to 3 means yes,
    // staying at 2 means the confirmation made none.
    const int32_t before = store ? store->GetProfileCount() : 0;
    gameflow::GameSettings::ConfirmCreateProfile(widget);
    // A refused name adds no profile: the current one keeps its difficulty.
    if (!store || store->GetProfileCount() <= before) return;
    // Fetched after the confirmation, because the difficulty belongs to the profile that is
    // current from then on.
    wvh::WVHProfile* profile = CurrentProfile();
    if (!profile) return;
    profile->SetDifficulty(difficulty);
    save::SaveProgress(store, save::SavePoint::kPlayers);
}

// The engine fills the current profile's row through SetupSelectedProfileEntry and every
// other row through SetupProfileEntry, in row order: the selected row takes the bright
// picture and puts the plain one back on the other rows, which keep it when filled later.
void WV1GameSettings::SetupSelectedProfileEntry(ui::UIWidget* row, int32_t index) {
    gameflow::GameSettings::SetupSelectedProfileEntry(row, index);
    if (!row) return;
    // With three rows and the second selected, row 1 is filled plain, row 2 resets rows 1 and 3
    // and turns bright, and row 3 is later filled plain again. Resetting the others clears the
    // bright picture from a row selected earlier.
    for (ui::UIWidget* other : ProfileRowsBeside(row)) other->SetStateImage(0, kRowImage);
    row->SetStateImage(0, kSelectedRowImage);
}

void WV1GameSettings::SetupProfileEntry(ui::UIWidget* row, int32_t index) {
    gameflow::GameSettings::SetupProfileEntry(row, index);
    if (row) row->SetStateImage(0, kRowImage);
}

// Gives the other player rows under the same parent, without the given row. The row must not be
// null; one without a parent yields an empty list. The pointers stay owned by the panel.
std::vector<ui::UIWidget*> WV1GameSettings::ProfileRowsBeside(ui::UIWidget* row) {
    std::vector<ui::UIWidget*> rows;
    ui::UIWidget* parent = row->GetParent();
    if (!parent) return rows;
    if (UseProfileScrollList()) {
        // The list's cells are the only children of their parent.
        for (const auto& entry : parent->GetChildList())
            if (entry.value && entry.value != row) rows.push_back(entry.value);
        return rows;
    }
    // The numbered rows share the dialog with its box and buttons.
    const std::string format = GetProfileEntryFormat();
    // Rows are numbered from 1 and the first number not found ends the search, so the numbering
    // must have no gaps. With rows 1 to 5 and row 3 given, the result is 1, 2, 4 and 5.
    for (int32_t k = 1; ui::UIWidget* numbered = parent->FindChildF(format.c_str(), k); ++k)
        if (numbered != row) rows.push_back(numbered);
    return rows;
}

}  // namespace wv1
