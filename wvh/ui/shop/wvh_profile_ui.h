#pragma once
// wvh::WVHProfileUI: the popup ("ui/selectprofilepic.ui") that makes a new player profile
// from one of five pictures and a difficulty. Pictures other profiles use are grey and
// cannot be picked; the first free one is chosen when the popup opens, at normal difficulty.
//
// Widgets: "pic1" .. "pic5" (the pictures; a profile uses the picture whose image name is its
// m_ProfileImage), "selector_widget" (the frame over the chosen picture, pulsing once per
// 1.5 s), the check boxes "DIFFEASY_ON", "DIFFNORMAL_ON", "DIFFHARD_ON", "OKWidget" and
// "CancelButton".
//
// OK adds a profile "profile_<count + 1>" to the save store, gives it the chosen picture and
// difficulty, selects it and saves the store. When no picture is free or the store refuses the profile (it
// holds five already), no profile changes and the popup stays open. Cancel is refused while
// the store holds no profile.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "wvh/objects/interfaces/wvh_popup_callback.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace ui {
class UICheckBox;
class UIWidget;
}  // namespace ui

namespace wvh {

class WVHProfileUI : public WVHPopup {
public:
    static constexpr int32_t kPictureCount = 5;
    // Seconds of one pulse of the selection frame.
    static constexpr float kPulseSeconds = 1.5f;

    WVHProfileUI();
    std::string GetLayoutName() const override { return "selectprofilepic"; }

    void Show() override;
    // The selection frame's pulse: its alpha runs (sin(2 pi p) + 1) / 2 over the cycle.
    void Tick(float dt) override;
    // Closes unless the store holds no profile; then the "txt_need_profile" prompt opens.
    virtual void OnCancelClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnOkClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnPictureClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnDifficultyClicked(int32_t eventId, ui::UIWidget* widget);

    // Called after a profile was added and after a permitted cancel.
    void SetCallback(const WVHPopupCallback& callback) { m_Callback = callback; }

    // 0 to 4; -1 while no picture is free.
    int32_t GetSelectedPicture() const { return m_SelectedPicture; }
    // 0 easy, 1 normal, 2 hard.
    int32_t GetDifficulty() const { return m_Difficulty; }

protected:
    // Some profile's picture is this image (names compared ignoring case).
    static bool IsPictureTaken(const std::string& imageName);
    // The picture stays clickable, or is greyed and loses its handlers.
    void SetupPicture(int32_t index);
    void SetupDifficultyBox(ui::UICheckBox* box, int32_t difficulty, bool ticked);
    // Moves the selection frame over the picture.
    void PlaceSelector(const ui::UIWidget* picture);

    WVHPopupCallback m_Callback;
    int32_t m_SelectedPicture = 0;
    int32_t m_Difficulty = 1;
    // The frame's offset from the picture it marks; (0, 0) until measured at the first Show.
    math::Vec2 m_SelectorOffset;
    std::array<ui::UIWidget*, kPictureCount> m_Pictures{};
    ui::UIWidget* m_Selector = nullptr;
    math::Counter m_PulseTimer;
    ui::UICheckBox* m_EasyBox = nullptr;
    ui::UICheckBox* m_NormalBox = nullptr;
    ui::UICheckBox* m_HardBox = nullptr;
};

}  // namespace wvh
