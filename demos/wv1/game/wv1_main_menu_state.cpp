/*
 * Runs the main menu: it loads a panel on each entry, maps the save store's players onto the slots
 * and turns clicks into screen changes or popups. Clicks arrive in static handlers that get the
 * state back from a void pointer and pass on to its virtual methods. Tick repeats RefreshProfiles
 * each frame while a panel is loaded, so a player added or changed elsewhere shows up without a
 * message. The panel and the widget pointers taken from it last from OnEnter to OnExit, while the
 * foldout, the profile popup and the background scene are kept between visits.
 */
#include "demos/wv1/game/wv1_main_menu_state.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "demos/wv1/devtools/wv1_devtools.h"
#include "demos/wv1/ui/wv1_analytics.h"
#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_point.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/panel_widget.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/video/ui_stream_widget.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/foldouts/wvh_foldout_menu_main.h"
#include "wvh/ui/shop/wvh_profile_ui.h"

namespace wv1 {

namespace {

// Looked up on each use and not cached; null while there is no application, so callers have to
// check it.
save::GameRMS* SaveStore() {
    gameflow::GameApp* app = gameflow::GameApp::Instance();
    return app ? app->GetSaveStore() : nullptr;
}

// The store holds a current player.
bool HasCurrentProfile(const save::GameRMS* store) {
    // A null store counts as having no player. With two players only the indices 0 and 1 pass; -1
    // or 2 does not.
    return store && store->GetCurrentProfileIndex() >= 0 && store->GetCurrentProfileIndex() < store->GetProfileCount();
}

// The number itself is stored in the pointer, so there is no memory to own or free. The step
// through intptr_t matches the pointer's width where that is more than 32 bits.
void* AsUserData(int32_t value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }

int32_t FromUserData(const ui::UIWidget& widget) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(widget.GetUserData()));
}

// A null widget is skipped, so a panel file that lacks one of the buttons still loads. The state
// is handed over as a raw pointer and must outlive the binding.
void BindClick(ui::UIWidget* widget, ui::UIWidget::EventCallback callback, void* state) {
    if (widget) widget->SetEventHandler(ui::kEventLmbRelease, {callback, state});
}

}  // namespace

WV1MainMenuState::WV1MainMenuState(camera::AbstractCamera* camera, StepListener onStep)
    : UIState(camera, std::string()), m_onStep(std::move(onStep)) {
    // The panel is loaded on each entry; the scene behind it lives as long as the state.
    GetScene().Load(kSceneFile);
}

// Defaulted here and not in the header, which only forward-declares the foldout and popup classes:
// their unique_ptr members need the complete types to delete them.
WV1MainMenuState::~WV1MainMenuState() = default;

// Out of range stages are pulled to the nearest end: 0 gives "STAGE_1", 12 gives "STAGE_12" and 75
// gives "STAGE_60".
std::string WV1MainMenuState::StageKey(int32_t highestStage) {
    return "STAGE_" + std::to_string(std::clamp(highestStage, 1, kLastStage));
}

bool WV1MainMenuState::OnEnter() {
    WV1Analytics::DoShowAds();
    save::GameRMS* store = SaveStore();
    if (store) {
        audio::Audio& device = audio::Audio::Instance();
        // The saved volumes are set before the music is requested below, so it does not begin at
        // the previous levels.
        device.SetSoundVolume(static_cast<int32_t>(store->GetHeader().soundVolume));
        device.SetMusicVolume(static_cast<int32_t>(store->GetHeader().musicVolume));
    }
    audio::AudioManager::Instance().SetMusic(kMusic, true);

    ui::UIManager& manager = UI();
    m_Panel = manager.AddPanelEx(kPanelFile);
    // Leaves before any panel member is used and before the base class enters; SetupPanel and the
    // lines below rely on a loaded panel.
    if (!m_Panel) return false;
    manager.SortPanelByLayer(m_Panel);
    // The file loads the panel visible, as every screen that borrows it wants it: hidden
    // here first, Show plays its intro.
    m_Panel->SetVisible(false);
    m_Panel->Show();
    m_enteredFor = 0.0f;
    // Armed on each entry, so that StepThroughIntro reports "menu" once per visit.
    m_restPending = true;
    SetupPanel();

    // Made once and kept for later visits. When the factory gives none, the next entry asks again.
    if (!m_foldout) m_foldout = wvh::WVHConfig::Instance().CreateFoldoutMenuMain();

    if (HasCurrentProfile(store)) {
        save::SaveProgress(store, save::SavePoint::kMainMenu);
    } else {
        // Also taken when there is no store at all, since HasCurrentProfile is false for null.
        ShowProfilePopup(true);
    }
    return UIState::OnEnter();
}

// Needs m_Panel to be set. The pointers found here belong to this one panel, so the method has to
// run again after each load; ForgetPanel clears them.
bool WV1MainMenuState::SetupPanel() {
    BindClick(m_Panel->FindChild("button_play"), &OnPlayClicked, this);
    BindClick(m_Panel->FindChild("button_exit"), &OnExitClicked, this);
    BindClick(m_Panel->FindChild("button_settings"), &OnSettingsClicked, this);
    for (int32_t i = 0; i < kProfileSlots; ++i) {
        // Widget names count from 1 and the arrays from 0: index 0 holds "profile1" and
        // "levelprogress1".
        const std::string number = std::to_string(i + 1);
        m_levelLabels[i] = m_Panel->FindChild("levelprogress" + number);
        ui::UIWidget* button = m_Panel->FindChild("profile" + number);
        m_profileButtons[i] = button;
        if (!button) continue;
        // The slot's index travels with the button, so one handler serves all slots and
        // OnProfileClicked reads the index back.
        button->SetUserData(AsUserData(i), nullptr, false);
        BindClick(button, &OnSlotClicked, this);
        // Slots start hidden; RefreshProfiles below shows those in use and the empty one after
        // them.
        button->Hide();
    }
    m_selector = m_Panel->FindChild("profile_selector");
    if (m_selector && m_profileButtons[0]) {
        // Keeps the frame's distance from the first slot as laid out in the file. With the slot at
        // (100, 200) and the frame at (90, 190) it is (-10, -10), and a slot at (300, 200) then
        // puts the frame at (290, 190). It must be measured before RefreshProfiles moves the
        // frame.
        m_selectorOffset = m_selector->GetOffsetFromParent() - m_profileButtons[0]->GetOffsetFromParent();
    }
    RefreshProfiles();
    return true;
}

// Safe to repeat: it derives the slots from the store each time. With two players, slots 0 and 1
// show them, slot 2 shows the empty picture and slots 3 and 4 are hidden; with five or more there
// is no empty slot.
void WV1MainMenuState::RefreshProfiles() {
    const save::GameRMS* store = SaveStore();
    // The store keeps up to seven players, the menu has five slots.
    const int32_t count = std::min(store ? store->GetProfileCount() : 0, kProfileSlots);
    const wvh::WVHSaveData& profiles = wvh::WVHSaveData::Instance();
    for (int32_t i = 0; i < count; ++i) {
        const wvh::WVHProfile* profile = profiles.GetProfile(i);
        if (ui::UIWidget* button = m_profileButtons[i]) {
            const std::string picture = profile ? profile->m_ProfileImage : std::string();
            const std::string shown = util::GetFileBaseName(button->GetSprite(0).GetImageName());
            // The picture is set only when its base name differs from the one shown, since this
            // runs every frame. A player without a picture leaves the button's image as it is.
            if (!picture.empty() && shown != util::GetFileBaseName(picture)) {
                button->SetStateImage(0, picture);
            }
            button->Show();
        }
        if (ui::UIWidget* label = m_levelLabels[i]) {
            // Without a profile record the label falls back to stage 1.
            label->SetText(StageKey(profile ? profile->m_HighestStageUnlocked : 1));
            label->Show();
        }
    }
    if (count < kProfileSlots) {
        // Here count is the index of the first free slot, and the test above keeps it inside the
        // array.
        if (ui::UIWidget* button = m_profileButtons[count]) {
            if (button->GetSprite(0).GetImageName() != kEmptySlotImage) button->SetStateImage(0, kEmptySlotImage);
            button->Show();
        }
        if (ui::UIWidget* label = m_levelLabels[count]) label->Hide();
        for (int32_t i = count + 1; i < kProfileSlots; ++i) {
            if (m_profileButtons[i]) m_profileButtons[i]->Hide();
            if (m_levelLabels[i]) m_levelLabels[i]->Hide();
        }
    }
    if (!m_selector) return;
    const int32_t current = store ? store->GetCurrentProfileIndex() : -1;
    if (current >= 0 && current < kProfileSlots && m_profileButtons[current]) {
        m_selector->SetPos(m_profileButtons[current]->GetOffsetFromParent() + m_selectorOffset);
    }
    if (count > 0) {
        m_selector->Show();
    } else {
        m_selector->Hide();
    }
}

void WV1MainMenuState::OnProfileClicked(ui::UIWidget* button) {
    save::GameRMS* store = SaveStore();
    const int32_t index = button ? FromUserData(*button) : kProfileSlots;
    // The empty slot's index equals the player count, so it fails this test and falls through to
    // the popup.
    if (store && index < store->GetProfileCount()) {
        // A click on the player who is already current neither switches nor saves.
        if (index != store->GetCurrentProfileIndex()) {
            store->SetProfile(index);
            save::SaveProgress(store, save::SavePoint::kPlayers);
        }
        RefreshProfiles();
        return;
    }
    ShowProfilePopup(true);
}

void WV1MainMenuState::OnPlay() {
    if (m_foldout) m_foldout->Hide();
    save::GameRMS* store = SaveStore();
    const int32_t current = store ? store->GetCurrentProfileIndex() : -1;
    wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetCurrentProfile();
    // The index and the profile record are checked separately, as they come from two sources; both
    // are needed before the profile is read below.
    if (!store || current < 0 || current >= store->GetProfileCount() || !profile) {
        ShowProfilePopup(true);
        return;
    }
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    // Stage 1 alone unlocked means that the first stage has not been passed. From 2 on, the player
    // goes to the map.
    if (profile->m_HighestStageUnlocked < 2) {
        // A new player starts in the first stage at once, without the world map.
        profile->m_LastVisitedLevel = kFirstStage;
        flow.StartTransition(kTransition, wvh::WVHConfig::GetGameStateName(), "");
    } else {
        flow.StartTransition(kTransition, kMapState, "");
    }
}

void WV1MainMenuState::OnQuit() {
    gameflow::UIPopupManager::YesNoRequest request;
    request.message = u"TXT_SURE_QUIT";
    request.yesText = u"YES_TXT";
    request.noText = u"NO_TXT";
    request.popupName = gameflow::UIPopupManager::kYesNoPopup;
    // Both handlers hold a raw pointer to this state, which must still exist when the question is
    // answered.
    request.yesHandler = {&ui::CallMember<&WV1MainMenuState::QuitApplication>, this};
    request.noHandler = {&ui::CallMember<&WV1MainMenuState::OnQuitDeclined>, this};
    gameflow::UIPopupManager::Instance().StartYesNo(request);
}

void WV1MainMenuState::QuitApplication() {
    if (gameflow::GameApp* app = gameflow::GameApp::Instance()) app->DestroyWindow();
}

void WV1MainMenuState::OpenProfilePopup() { ShowProfilePopup(false); }

// The popup is made once, and the callback is attached only at that moment, so refreshOnClose has
// no effect on later calls.
void WV1MainMenuState::ShowProfilePopup(bool refreshOnClose) {
    if (!m_profileUI) {
        m_profileUI = wvh::WVHConfig::Instance().CreateProfileUI();
        if (!m_profileUI) return;  // the factory logged why
        if (refreshOnClose) m_profileUI->SetCallback({this, &WV1MainMenuState::OnProfilePopupDone});
    }
    m_profileUI->Show();
    // The popup manager refuses popups while the screen changes (the menu's own entry):
    // the menu's ticks ask again while no player exists.
    m_profileWanted = m_profileUI->GetPopup() == nullptr;
}

bool WV1MainMenuState::OnProfilePopupDone(void* state, int32_t, ui::UIWidget*) {
    static_cast<WV1MainMenuState*>(state)->RefreshProfiles();
    return true;
}

bool WV1MainMenuState::OnPlayClicked(void* state, int32_t, ui::UIWidget*) {
    static_cast<WV1MainMenuState*>(state)->OnPlay();
    return true;
}

bool WV1MainMenuState::OnExitClicked(void* state, int32_t, ui::UIWidget*) {
    static_cast<WV1MainMenuState*>(state)->OnQuit();
    return true;
}

bool WV1MainMenuState::OnSettingsClicked(void* state, int32_t, ui::UIWidget*) {
    static_cast<WV1MainMenuState*>(state)->OpenFoldout();
    return true;
}

bool WV1MainMenuState::OnSlotClicked(void* state, int32_t, ui::UIWidget* widget) {
    static_cast<WV1MainMenuState*>(state)->OnProfileClicked(widget);
    return true;
}

bool WV1MainMenuState::Tick(float dt) {
    // Skipped when no panel is loaded, because the slot pointers are null then.
    if (m_Panel) RefreshProfiles();
    if (m_profileWanted) {
        const save::GameRMS* store = SaveStore();
        // Retries only once the screen change has ended. With no store, or during the change, the
        // request simply stays pending.
        if (store && !HasCurrentProfile(store) && !gameflow::GameFlowManager::Instance().IsChanging()) {
            ShowProfilePopup(true);
        } else if (HasCurrentProfile(store)) {
            // A player has appeared in the meantime, so the popup is no longer needed.
            m_profileWanted = false;
        }
    }
    // The foldout also hears that it is closed: it then starts closed at its next opening.
    if (m_foldout) m_foldout->Tick(dt);
    if (m_profileUI && m_profileUI->IsOpen()) m_profileUI->Tick(dt);
    const bool ticked = UIState::Tick(dt);
    const float before = m_shownFor;
    m_shownFor += dt;
    // Comparing the time before and after the step reports the crossing once, whatever the frame
    // length. m_shownFor is not reset on entry, so this happens once in the state's life.
    if (m_onStep && before < kMenuLaterSeconds && m_shownFor >= kMenuLaterSeconds) m_onStep("menu_later");
    StepThroughIntro(dt);
    if (m_onStep && m_Panel) {
        // The menu's small screen has moved on to its second clip.
        auto* stream = dynamic_cast<ui::UIStreamWidget*>(m_Panel->FindChild(kStreamName));
        // Index 1 is the second clip. The step is told on each frame that finds it playing, so the
        // listener must accept repeats.
        if (stream && stream->GetClip() && stream->GetCurrentIndex() == 1) m_onStep("menu_second_clip");
    }
    return ticked;
}

void WV1MainMenuState::StepThroughIntro(float dt) {
    const auto* panel = dynamic_cast<const ui::UIPanelWidget*>(m_Panel);
    const bool flying = panel && panel->IsAnimating();
    const float before = m_enteredFor;
    m_enteredFor += dt;
    // With 0.1 second frames the time goes from 0.1 to 0.2 on the second one and crosses 0.15
    // there. If the intro has already ended on that frame, "menu_intro" is left out for this
    // visit.
    if (m_onStep && flying && before < kMenuIntroStepSeconds && m_enteredFor >= kMenuIntroStepSeconds) {
        m_onStep("menu_intro");
    }
    if (!m_restPending || flying) return;
    // Cleared before the listener is called, so the step is not reported again during this visit.
    m_restPending = false;
    LOG_COMMENT << "Main menu at rest";
    if (m_onStep) m_onStep("menu");
}

void WV1MainMenuState::OpenFoldout() {
    if (m_foldout) m_foldout->Show();
}

bool WV1MainMenuState::OnExit() {
    if (m_foldout) m_foldout->Hide();
    ForgetPanel();
    return UIState::OnExit();
}

// Does nothing when the panel is already gone, so a second call is harmless.
void WV1MainMenuState::ForgetPanel() {
    if (!m_Panel) return;
    ui::UIManager& manager = UI();
    // The manager owns the panel, so it is asked whether it still knows the pointer before the
    // panel is touched.
    if (manager.IsPanel(m_Panel)) {
        m_Panel->Hide();
        manager.RemovePanel(m_Panel, true);
    }
    m_Panel = nullptr;
    // These widgets belong to the removed panel; keeping their pointers would leave them dangling
    // until the next SetupPanel.
    m_profileButtons.fill(nullptr);
    m_levelLabels.fill(nullptr);
    m_selector = nullptr;
}

void WV1MainMenuState::OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer,
                                 int32_t id) {
    if (IsSceneOff()) return;
    // A widget of the menu, or anything over the menu (a popup), keeps the click.
    const ui::UIWidget* hit = UI().WidgetAt(pointer.position, true, nullptr);
    // The bare panel counts as background, so a hit on it or on nothing at all reaches the scene.
    if (hit && hit != m_Panel) return;
    GetScene().OnMouseUp(button, pointer, id);
}

bool WV1MainMenuState::RenderAboveUI() {
    devtools::RenderViews();
    return true;
}

}  // namespace wv1
