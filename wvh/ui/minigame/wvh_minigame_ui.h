#pragma once
// wvh::WVHMinigameUI: the level-event popup (layout "minigame") in the top right corner of
// the level: a ring with one segment per goal part of the level's event, filled as the parts
// progress, and beside it a banner with the goal's text and icon. The banner slides in when
// the popup shows (1 s), stays for 5 s, then fades out by itself (2 s, through the renderer's
// "variable_alpha" shader package); a click on the banner sends it away, a click on the ring
// brings it back. When every part is complete the icon turns into its completed form and the
// banner fades out.
//
// The HUD owns it as its popup 6 and ticks it while it is open; the event manager gives it
// the level's event, resets its progress, shows it, reports every part's progress and hides
// it. The popup neither dims the screen nor pauses the level, and its panel only takes the
// clicks that land on the ring or the banner: the rest reach the level.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace graphics { class Shader; }

namespace ui {
class UIRenderEffect;
class UIWidget;
}  // namespace ui

namespace wvh {

class WVHMinigameProgWidget;

class WVHMinigameUI : public WVHPopup, public WVHMinigameUIBase {
public:
    static constexpr float kSlideSeconds = 1.0f;
    static constexpr float kHoldSeconds = 5.0f;
    static constexpr float kFadeSeconds = 2.0f;
    // The banner's right edge stays this far left of the ring.
    static constexpr float kBannerGap = 0.025f;

    explicit WVHMinigameUI(WVHLevel* level);
    // Hides the panel at once and takes the popup's handlers and shader off it.
    ~WVHMinigameUI() override;

    // ---- WVHPopup ----
    // Opens the panel, places the ring in the top right corner (making its ring widget when
    // the panel has none) and starts the banner's slide from off screen; with an event the
    // goal's text and icon are set and the progress starts again.
    void Show() override;
    // The banner stops drawing through the fade shader, then the base Hide.
    void Hide() override;
    void Tick(float dt) override;
    std::string GetLayoutName() const override { return "minigame"; }

    // ---- WVHMinigameUIBase ----
    void SetEvent(const WVHEventInfo* event) override { m_Event = event; }
    // No parts complete; the ring gets one segment per goal part (kept within 1..10: the
    // first out-of-range event is reported once as bad data) with the ring's click handler.
    void ResetProgress() override;
    // Ignored without an event and for parts outside the ring. A part reaching 1 counts once;
    // the last one shows the completed icon and sends the banner away.
    void SetPartProgress(int32_t part, float value) override;

    // The banner's click handler: fades it out unless it is away or moving.
    virtual void Collapse(int32_t eventId, ui::UIWidget* widget);
    // The ring's click handler: slides the banner back in when it is away and still.
    virtual void Expand(int32_t eventId, ui::UIWidget* widget);

    // ---- What the HUD and tests read ----
    const WVHEventInfo* GetEvent() const { return m_Event; }
    // The number of ring segments: the event's GoalParts kept within 1..10 (1 without event).
    int32_t GetPartCount() const;
    int32_t GetCompletedParts() const { return m_CompletedParts; }
    WVHMinigameProgWidget* GetProgressWidget() const { return m_Progress; }
    const math::Counter& GetSlideTimer() const { return m_SlideTimer; }
    const math::Counter& GetHoldTimer() const { return m_HoldTimer; }
    bool IsCollapsing() const { return m_Collapsing; }
    bool IsCollapsed() const { return m_Collapsed; }
    bool IsAnimating() const { return m_Animating; }
    const math::Vec2& GetBannerPos() const { return m_BannerPos; }
    graphics::Shader* GetFadeShader() const { return m_FadeShader.get(); }

private:

    ui::UIWidget* FindWidget(const std::string& name) const;
    void PlaceRing();
    void FillFromEvent();
    // Starts the banner's fade-out (or slide-in) with the slide timer's current duration.
    void StartBannerMove(bool collapsing);
    // Draws "bg" through the fade shader (true) or plainly.
    void SetBannerFade(bool on);
    // The part count from the event, reporting an event outside 1..10 once.
    int32_t CheckedPartCount();

    const WVHEventInfo* m_Event = nullptr;
    int32_t m_CompletedParts = 0;
    WVHMinigameProgWidget* m_Progress = nullptr;
    math::Counter m_SlideTimer;
    math::Counter m_HoldTimer;
    bool m_Collapsing = false;
    bool m_Collapsed = false;
    bool m_Animating = false;
    math::Vec2 m_BannerPos;
    std::unique_ptr<graphics::Shader> m_FadeShader;
    // Brackets the banner's drawing with the fade shader while it fades.
    std::unique_ptr<ui::UIRenderEffect> m_FadeEffect;
    // The event whose part count was reported as out of range.
    const WVHEventInfo* m_ReportedEvent = nullptr;
};

}  // namespace wvh
