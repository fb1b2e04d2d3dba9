#pragma once
// wvh::WVHTipPopupUI: the framework's tip window, a short text in an auto-sized window with an
// "OK" label under it, an optional bouncing arrow over the object the tip talks about, and a
// darkened screen on which that object stays lit. The level owns one (made through the
// framework factory when a stage is set), fills it through Show, opens it, ticks and draws it
// after the scene and gives it clicks first. An open tip pauses the level; closing it resumes
// the level and calls the owner back once with the "lmb_release" event (14).
//
// It is not a panel popup: it draws its window (WVHAutosizeWindow), arrow and label itself.
// Screen units throughout (0 to 1, y down).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "wvh/objects/interfaces/wvh_tip_popup.h"
#include "wvh/objects/wvh_obj_ref.h"

namespace wvh {

class WVHAutosizeWindow;
class WVHLevel;

class WVHTipPopupUI : public WVHTipPopup {
public:
    // The label's key, its font and the arrow's picture.
    static constexpr const char* kOkKey = "OK_TXT";
    static constexpr const char* kOkFont = "mediumfont4";
    static constexpr const char* kArrowImage = "arrow_move_down";
    // The event the owner is called back with when the tip closes ("lmb_release").
    static constexpr int32_t kCloseEvent = 14;
    // The first text box is this tall; retries may grow it up to the whole screen.
    static constexpr float kFirstBoxHeight = 0.25f;

    // The level may be none (nothing is paused then and the view is the unscrolled one).
    explicit WVHTipPopupUI(WVHLevel* level);
    ~WVHTipPopupUI() override;
    WVHTipPopupUI(const WVHTipPopupUI&) = delete;
    WVHTipPopupUI& operator=(const WVHTipPopupUI&) = delete;

    // Lays the tip out above its target without opening it. The target is the position, or,
    // when that is exactly (0, 0), a point beside the attention object (0.2 towards the
    // screen's middle across, 0.1 up in the lower half and 0.3 down in the upper half), or
    // the screen's centre without one. A window beside an object in the upper half that
    // would reach up to 0.1 below the object moves down until it clears it. The window stays
    // within the band the level's HUD leaves clear between its bars (which wins). A style or
    // font that does not exist keeps the previous layout.
    void Show(const std::string& style, const std::u16string& text, const std::u16string& title, WVHObj* attention,
              const WVHPopupCallback& callback, const math::Vec2& position, float textWidth,
              bool noDarkening) override;
    // Opens the tip and pauses the level.
    void Open() override;
    // Nothing when closed; otherwise closes, resumes the level and calls the owner back.
    void Close() override;
    bool IsOpen() const override { return m_IsOpen; }
    // Advances the arrow's animation.
    void Tick(float dt) override;
    // Nothing when closed. Otherwise the dark layer (unless asked not to dim), the attention
    // object (or its customer group's members) drawn again above it, the arrow over it, the
    // window and the label. The camera and zoom are the level's view.
    void Render(const math::Vec2& camera, float zoom) override;
    // Open and the point strictly inside the window's frame.
    bool IsOverWindow(const math::Vec2& point) const override;
    // A click over the window strictly inside the label closes the tip.
    void OnClick(const math::Vec2& point) override;
    WVHObj* GetAttentionObject() const override { return m_AttentionObject.Get(); }

    // ---- layout results ----
    const WVHAutosizeWindow& GetWindow() const { return *m_Window; }
    const math::Vec2& GetOkPos() const { return m_OkPos; }
    const math::Vec2& GetOkSize() const { return m_OkSize; }
    const std::u16string& GetOkText() const { return m_OkText; }
    bool DimsScreen() const { return m_DimsScreen; }
    // Where the arrow was last drawn (top-left) and its size.
    const math::Vec2& GetArrowPos() const { return m_Arrow.GetPosition(); }
    const math::Vec2& GetArrowSize() const { return m_Arrow.GetDrawSize(); }

    // The window's target for an attention object seen at that screen point.
    static math::Vec2 TargetBeside(const math::Vec2& screenPoint);

private:
    // The attention object's screen point; the screen's centre without one.
    math::Vec2 AttentionPoint() const;
    // The target point of Show's rules.
    math::Vec2 ChooseTarget(const math::Vec2& position) const;
    // The window laid out above the target; false for a missing style or font.
    bool LayOut(const std::string& style, const std::u16string& text, const std::u16string& title,
                const math::Vec2& target, float textWidth);
    void MeasureOkLabel();
    // The attention object (or its group) lit above the dark layer, and the arrow's place.
    void RenderAttention(WVHObj& object, const math::Vec2& camera, float zoom);
    void RenderOkLabel();

    bool m_DimsScreen = true;
    std::unique_ptr<WVHAutosizeWindow> m_Window;
    WVHLevel* m_Level = nullptr;  // not owned
    WVHObjRef m_AttentionObject;  // reads as none once the object is gone
    ui::UISprite m_Arrow;
    bool m_IsOpen = false;
    bool m_HasOkButton = false;
    WVHPopupCallback m_Callback;
    math::Vec2 m_OkPos{0.0f, 0.0f};
    math::Vec2 m_OkSize{0.0f, 0.0f};
    std::u16string m_OkText;
};

}  // namespace wvh
