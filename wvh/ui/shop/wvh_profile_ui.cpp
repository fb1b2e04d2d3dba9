/*
 * Collects a picture and a difficulty for a new player and turns them into a stored profile on OK.
 * Show starts the choice afresh at each opening: it looks for pictures still free, ticks normal
 * difficulty and puts the frame on the first free picture. The click handlers change just
 * m_SelectedPicture, m_Difficulty and the widgets; the save store is first changed in OnOkClicked.
 * Widgets tell the shared handlers apart by a small number in their user data. OK and a permitted
 * cancel both run the callback and then hide the popup, while Tick pulses the frame on its own
 * timer.
 */
#include "wvh/ui/shop/wvh_profile_ui.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_point.h"
#include "engine/core/strings/string_util.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"

namespace wvh {

namespace {

constexpr const char* kGreyShader = "desaturate";
constexpr const char* kNewProfileName = "profile_%i";

// Draws a taken picture through a copy of the renderer's grey shader, which it owns.
class GreyEffect : public ui::UIRenderEffect {
public:
    // The shader must not be null, as both render calls use it unchecked; MakeGreyEffect keeps to
    // this by making no effect without a shader.
    explicit GreyEffect(std::unique_ptr<graphics::Shader> shader) : m_Shader(std::move(shader)) {}
    void PreRender(ui::UIWidget&) override { m_Shader->Begin(); }
    void PostRender(ui::UIWidget&) override { m_Shader->End(); }

private:
    std::unique_ptr<graphics::Shader> m_Shader;
};

// The grey look of a taken picture; null when the renderer has no such shader.
std::unique_ptr<ui::UIRenderEffect> MakeGreyEffect() {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    std::unique_ptr<graphics::Shader> shader = renderer ? renderer->CloneShaderPackage(kGreyShader) : nullptr;
    return shader ? std::make_unique<GreyEffect>(std::move(shader)) : nullptr;
}

// Widgets carry small numbers (a picture's index, a box's difficulty) as their user data.
void* AsUserData(int32_t value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }
// Undoes AsUserData: the number sits in the pointer value itself, so the pointer must not be
// followed or freed.
int32_t FromUserData(const ui::UIWidget& widget) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(widget.GetUserData()));
}

std::string FormatProfileName(int32_t number) {
    // 32 bytes are enough for any number: "profile_" takes 8, the longest int32_t 11 and the end
    // mark 1, together 20.
    char name[32];
    std::snprintf(name, sizeof(name), kNewProfileName, number);
    return name;
}

int32_t StoredProfileCount() {
    // Without a store the count is 0, so no picture counts as taken and cancel opens the prompt.
    const save::GameRMS* store = save::GameRMS::Instance();
    return store ? store->GetProfileCount() : 0;
}

}  // namespace

// No level; no dimming, no pause, centred.
WVHProfileUI::WVHProfileUI() : WVHPopup(nullptr, false, false, true) {
    // The timer starts with the object, not at Show, so the frame may appear at any point of its
    // pulse.
    m_PulseTimer.Start(kPulseSeconds);
    Preload();
}

void WVHProfileUI::Show() {
    WVHPopup::Show();
    if (!m_Popup) return;
    if (ui::UIWidget* cancel = m_Popup->GetWidget("CancelButton"))
        cancel->SetEventHandler(ui::kEventLmbRelease, {&ui::CallMember<&WVHProfileUI::OnCancelClicked>, this});
    if (ui::UIWidget* ok = m_Popup->GetWidget("OKWidget"))
        ok->SetEventHandler(ui::kEventLmbRelease, {&ui::CallMember<&WVHProfileUI::OnOkClicked>, this});

    // Must be reset before the loop: SetupPicture takes a free picture only while this is
    // negative. It stays -1 when all are taken, and OK then adds nothing.
    m_SelectedPicture = -1;
    for (int32_t i = 0; i < kPictureCount; ++i) SetupPicture(i);

    m_Selector = m_Popup->GetWidget("selector_widget");
    // Measured while the frame still has its layout place by the first picture. With the frame at
    // x 0.18 and "pic1" at 0.20 the offset is -0.02, so a picture at 0.50 puts the frame at 0.48.
    // Measuring again after such a move would give 0.28.
    if (m_Selector && m_Pictures[0] && m_SelectorOffset.x == 0.0f && m_SelectorOffset.y == 0.0f)
        m_SelectorOffset = m_Selector->GetOffsetFromParent() - m_Pictures[0]->GetOffsetFromParent();

    // The cast gives null for a missing widget or one that is no check box; the code using the
    // boxes allows for that.
    m_HardBox = dynamic_cast<ui::UICheckBox*>(m_Popup->GetWidget("DIFFHARD_ON"));
    m_NormalBox = dynamic_cast<ui::UICheckBox*>(m_Popup->GetWidget("DIFFNORMAL_ON"));
    m_EasyBox = dynamic_cast<ui::UICheckBox*>(m_Popup->GetWidget("DIFFEASY_ON"));
    SetupDifficultyBox(m_HardBox, 2, false);
    SetupDifficultyBox(m_NormalBox, 1, true);
    SetupDifficultyBox(m_EasyBox, 0, false);
    // Has to agree with the box ticked above, because OK reads this field and not the boxes.
    m_Difficulty = 1;

    if (m_SelectedPicture >= 0) PlaceSelector(m_Pictures[m_SelectedPicture]);
}

// The first picture that is there and that no profile uses becomes the chosen one.
void WVHProfileUI::SetupPicture(int32_t index) {
    ui::UIWidget* picture = m_Popup->GetWidget("pic" + std::to_string(index + 1));
    m_Pictures[index] = picture;
    if (!picture) return;
    picture->SetUserData(AsUserData(index), nullptr, false);
    picture->SetEventHandler(ui::kEventLmbRelease, {&ui::CallMember<&WVHProfileUI::OnPictureClicked>, this});
    // Takes off the grey look of an earlier opening, in case the picture is free again.
    picture->SetRenderEffect(nullptr, false);
    if (!IsPictureTaken(picture->GetSprite(0).GetImageName())) {
        if (m_SelectedPicture < 0) m_SelectedPicture = index;
        return;
    }
    // Losing its handlers is what makes a taken picture unclickable. The grey effect is just the
    // look and may be null when the shader is missing.
    picture->ClearEventHandlers(false);
    picture->SetRenderEffect(MakeGreyEffect().release(), true);
}

bool WVHProfileUI::IsPictureTaken(const std::string& imageName) {
    // Both names are put in lower case, so "Pic_A" and "pic_a" are the same picture.
    const std::string wanted = util::ToLower(imageName);
    const WVHSaveData& list = WVHSaveData::Instance();
    for (int32_t j = 0; j < StoredProfileCount(); ++j) {
        const WVHProfile* profile = list.GetProfile(j);
        if (profile && util::ToLower(profile->m_ProfileImage) == wanted) return true;
    }
    return false;
}

void WVHProfileUI::SetupDifficultyBox(ui::UICheckBox* box, int32_t difficulty, bool ticked) {
    if (!box) return;
    box->SetChecked(ticked);
    box->SetUserData(AsUserData(difficulty), nullptr, false);
    box->SetEventHandler(ui::kEventLmbRelease, {&ui::CallMember<&WVHProfileUI::OnDifficultyClicked>, this});
}

void WVHProfileUI::PlaceSelector(const ui::UIWidget* picture) {
    if (m_Selector && picture) m_Selector->SetPos(picture->GetOffsetFromParent() + m_SelectorOffset);
}

void WVHProfileUI::Tick(float dt) {
    m_PulseTimer.Tick(dt);
    // A finished pulse starts over. The sine is 0 at both ends of the cycle, so the alpha passes
    // the restart at 0.5 without a jump.
    if (m_PulseTimer.m_remaining < 0.0f) m_PulseTimer.Start(kPulseSeconds);
    if (!m_Selector) return;
    const float phase = 2.0f * std::numbers::pi_v<float> * m_PulseTimer.GetProgress();
    // Moves the sine from -1..1 to an alpha of 0..1: progress 0.25 gives 1, 0.5 gives 0.5 and 0.75
    // gives 0.
    m_Selector->SetColor(1.0f, 1.0f, 1.0f, (std::sin(phase) + 1.0f) * 0.5f);
}

void WVHProfileUI::OnPictureClicked(int32_t, ui::UIWidget* widget) {
    if (!widget) return;
    const int32_t index = FromUserData(*widget);
    // Keeps m_SelectedPicture a valid index into m_Pictures, which OnOkClicked uses without a
    // further range check.
    if (index < 0 || index >= kPictureCount) return;
    m_SelectedPicture = index;
    PlaceSelector(widget);
}

void WVHProfileUI::OnDifficultyClicked(int32_t, ui::UIWidget* widget) {
    if (!widget) return;
    const int32_t difficulty = FromUserData(*widget);
    // The order matters: a box's place must equal its difficulty, 0 easy, 1 normal, 2 hard.
    // Setting all three boxes makes them act as one choice; a click on hard unticks 0 and 1 and
    // ticks 2.
    const std::array<ui::UICheckBox*, 3> boxes = {m_EasyBox, m_NormalBox, m_HardBox};
    for (int32_t d = 0; d < 3; ++d)
        if (boxes[d]) boxes[d]->SetChecked(d == difficulty);
    m_Difficulty = difficulty;
}

// Everything that could refuse the new profile is asked before anything changes: a refused
// profile must leave the current one as it was.
void WVHProfileUI::OnOkClicked(int32_t eventId, ui::UIWidget* widget) {
    save::GameRMS* store = save::GameRMS::Instance();
    if (!store) {
        LOG_ERROR << "No save store: the new profile cannot be added";
        return;
    }
    const ui::UIWidget* picture = m_SelectedPicture >= 0 ? m_Pictures[m_SelectedPicture] : nullptr;
    if (!picture) {
        LOG_WARNING << "Every profile picture is taken: no profile added";
        return;
    }
    const std::string image = picture->GetSprite(0).GetImageName();
    const int32_t count = store->GetProfileCount();
    // The name counts from one: with two profiles stored the new one is "profile_3".
    if (!store->AddProfile(FormatProfileName(count + 1), store->GetLanguage(), "")) {
        LOG_WARNING << "The save store refused a new profile (" << count << " profiles): no profile added";
        return;
    }
    // The new profile is the list's last one (and the current one).
    if (WVHProfile* profile = WVHSaveData::Instance().GetProfile(store->GetProfileCount() - 1)) {
        profile->m_ProfileImage = image;
        profile->SetDifficulty(m_Difficulty);
    }
    // The count has grown by now: with two profiles before, it is 3 and the new profile's index is
    // 2. Saving comes after the picture, difficulty and selection are set, so that they are in
    // place when the store is written.
    store->SetProfile(store->GetProfileCount() - 1);
    save::SaveProgress(store, save::SavePoint::kPlayers);
    // Runs before Hide, while the popup is still open. The early returns above skip both, so the
    // player can try again.
    m_Callback.Call(eventId, widget);
    Hide();
}

void WVHProfileUI::OnCancelClicked(int32_t eventId, ui::UIWidget* widget) {
    // Leaving is allowed once a profile exists. Otherwise the prompt opens, this popup stays and
    // the callback is not run.
    if (StoredProfileCount() >= 1) {
        m_Callback.Call(eventId, widget);
        Hide();
        return;
    }
    gameflow::UIPopupManager::Instance().StartPromptNarrow("txt_need_profile", "txt_need_create_a_profile", "OK_TXT",
                                                           nullptr, nullptr);
}

}  // namespace wvh
