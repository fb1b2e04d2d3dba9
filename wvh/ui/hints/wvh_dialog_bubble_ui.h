#pragma once
// wvh::WVHDialogBubbleUI: the framework's speech bubble, what an actor shows for the dialog
// actions of the action language (a plain line, a line with a picture, and a question with a
// "yes" and a "no" answer). Its frame, text and tail are a WVHAutosizeWindow in a style of the
// DialogStyles table; the bubble follows its actor on the screen, fades in and out over
// kClosingTime, may close itself after a time-out and, for a question, draws the two answers
// below the text into an image of their own and tells which one a point hits.
//
// The actor owns the bubble (wvh_bubble_base.h): Init once, then every frame UpdatePosition
// and Tick, Render when the level draws its overlays, StartClosing when the dialog ends, and
// the bubble is deleted once IsFinished.
//
// Units: screen units (0 to 1 on each axis, y down); the options image is sized in pixels.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/core/names/name_hash.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"

namespace fonts { class Font; }
namespace graphics { class ImageCache; }

namespace wvh {

class WVHAutosizeWindow;
class WVHLevelBase;

class WVHDialogBubbleUI : public WVHDialogBubble {
public:
    // An answer's hit area relative to the top-left of the answers.
    struct OptionRect {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    static constexpr const char* kOptionFont = "mediumfont4";
    static constexpr const char* kYesKey = "yes_txt";
    static constexpr const char* kNoKey = "no_txt";

    // The level is the one whose camera places the bubble; null takes the actor's level at
    // Init (or the running level when the actor has none).
    explicit WVHDialogBubbleUI(WVHLevelBase* level = nullptr);
    // Gives the answers' image back (restore list and render-target pool).
    ~WVHDialogBubbleUI() override;
    WVHDialogBubbleUI(const WVHDialogBubbleUI&) = delete;
    WVHDialogBubbleUI& operator=(const WVHDialogBubbleUI&) = delete;

    // ---- the actor's side (WVHDialogBubble) ----
    // Placement text "TL", "TR", "R", "L" (any case), anything else on top. A question reads
    // its answers from the string table. False, with a BADDATA line, when the style does not
    // exist: the bubble is then finished at once and draws nothing. The window is laid out by
    // the first UpdatePosition.
    bool Init(WVHActor* actor, const std::u16string& text, const std::string& style, float timeout, bool options,
              const std::string& image, const std::string& placement) override;
    // The time-out ends the bubble at once; the fade runs, and a fade-out that runs out ends it.
    void Tick(float dt) override;
    // The world point of the bubble; the window is laid out again only when its screen point
    // moved. nudge: the figure has no bubble node for the side of a side placement, and the
    // bubble moves a little away from the figure.
    void UpdatePosition(const math::Vec2& worldPoint, bool nudge) override;
    // The window at the fade's opacity, the answers and the picture. Nothing once finished or
    // before the first layout.
    void Render(const math::Vec2& camera, float zoom) override;
    int32_t GetPlacement() const override { return m_Placement; }
    bool IsFinished() const override { return m_Done; }
    // The fade starts again from its full length, now fading out.
    void StartClosing() override;
    int32_t GetAnswerAt(const math::Vec2& point) const override { return HitOption(point); }

    // ---- the answers ----
    // 0 none, 1 the first answer ("yes"), 2 the second ("no"); edges count as inside. Always
    // 0 for a bubble without answers.
    int32_t HitOption(const math::Vec2& point) const;
    // Lays the answers out in rows no wider than width and draws them into a new image. Only
    // a question with a font draws any; the previous image is given back either way.
    void CreateOptionsPanel(float width, float height);

    // ---- state, for owners and tests ----
    // 0..1: the fade-in's progress, 1 once shown, falling again during the fade-out.
    float GetOpacity() const;
    bool IsFadingIn() const { return m_FadingIn; }
    bool IsTimed() const { return m_Timed; }
    bool IsBranch() const { return m_IsBranch; }
    const math::Vec2& GetScreenPos() const { return m_ScreenPos; }
    // How often the window has been laid out.
    int32_t GetLayoutCount() const { return m_LayoutCount; }
    const WVHAutosizeWindow& GetWindow() const { return *m_Window; }
    const std::vector<std::u16string>& GetOptions() const { return m_Options; }
    const std::vector<OptionRect>& GetOptionRects() const { return m_OptionRects; }
    float GetOptionsHeight() const { return m_OptionsHeight; }
    // The answers' image (the pool's) and its size in pixels.
    graphics::ImageCache* GetOptionsCache() const { return m_OptionsCache; }
    const std::array<uint32_t, 2>& GetOptionsCacheSize() const { return m_OptionsCacheSize; }
    const ui::UISprite& GetPicture() const { return m_Picture; }
    // The top-left of the answers on the screen: the text rectangle's left, the options
    // height above its bottom.
    math::Vec2 GetOptionsOrigin() const;

private:
    // Places each answer's rectangle (rows, even spread of a row's spare width); logs a
    // WARNING for an answer wider than a row.
    void LayOutOptions(float width);
    void DrawOptions();
    void ReleaseOptionsCache();
    // The camera and zoom of the level, (0, 0) and 1 without one.
    math::Vec2 GetCamera() const;
    float GetZoom() const;

    bool m_Done = false;
    math::Vec2 m_ScreenPos{0.0f, 0.0f};
    math::Vec2 m_LastScreenPos{0.0f, 0.0f};
    math::Counter m_Timer;
    bool m_Timed = false;
    math::Counter m_Fade;
    bool m_FadingIn = false;
    fonts::Font* m_Font = nullptr;          // not owned
    WVHLevelBase* m_Level = nullptr;  // not owned
    float m_OptionsHeight = 0.0f;
    std::u16string m_YesText;
    std::u16string m_NoText;
    bool m_IsBranch = false;
    std::u16string m_Text;
    names::HashedName m_Style;
    float m_TextOffsetX = 0.0f;  // pixels, as the style gives it
    std::array<uint32_t, 2> m_OptionsCacheSize{0, 0};
    graphics::ImageCache* m_OptionsCache = nullptr;  // the pool's; given back by ReleaseOptionsCache
    std::vector<OptionRect> m_OptionRects;
    std::vector<std::u16string> m_Options;
    ui::UISprite m_Picture;
    std::unique_ptr<WVHAutosizeWindow> m_Window;
    WVHActor* m_Actor = nullptr;  // not owned
    int32_t m_Placement = kTop;
    int32_t m_LayoutCount = 0;
};

}  // namespace wvh
