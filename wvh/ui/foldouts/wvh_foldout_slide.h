#pragma once
// wvh::WVHFoldoutSlide: the page area of a slide-out menu. The menu's panel holds a column of
// buttons ("buttons_holder") and, left of it, one holder widget per page. Closed, the panel's
// root is shifted left so that only the button column shows; opening a page slides the root
// right over 0.3 s while the page fades in, choosing another page cross-fades the two pages
// without moving, and closing slides the root back. Requests made while an animation runs
// are ignored.
//
// Fades draw the holder through an instance of the renderer's "variable_alpha" shader
// package (parameter "alpha_mul"). The widgets only borrow these instances: this object owns
// them and deletes one when its holder gets another or none, and all of them when it goes.

#include <map>
#include <memory>

#include "engine/core/math/counter.h"
#include "engine/graphics/shaders/shader.h"

namespace gameflow {
class UIPopup;
}

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHFoldoutSlide {
public:
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr const char* kFadePackage = "variable_alpha";
    static constexpr const char* kFadeParameter = "alpha_mul";

    WVHFoldoutSlide() = default;
    // Takes the borrowed shaders off the holders that still exist in the panel of `popupName`.
    ~WVHFoldoutSlide();
    WVHFoldoutSlide(const WVHFoldoutSlide&) = delete;
    WVHFoldoutSlide& operator=(const WVHFoldoutSlide&) = delete;

    // The popup's panel name; the destructor looks the panel up by it.
    void SetPopupName(const char* name) { m_PopupName = name; }
    // After the menu's Show: closed, no page, not placed yet; the timer keeps its value.
    void Reset(ui::UIWidget* buttonsHolder);
    // Opens, switches or (null) closes the page area; see the header comment.
    void OpenSubpanel(ui::UIWidget* holder);
    // One frame of the animation while the popup is open; `popup` is the menu's record.
    void Tick(float dt, gameflow::UIPopup* popup);
    // The menu is closed: the root is placed again at the next Tick.
    void Unplace() { m_Placed = false; }

    bool IsAnimating() const { return !m_SlideTimer.IsDone(); }
    bool IsOpen() const { return m_Open; }
    ui::UIWidget* GetCurrent() const { return m_Current; }
    ui::UIWidget* GetButtonsHolder() const { return m_ButtonsHolder; }

private:
    // The holder gets a new fade shader at that alpha; the previous instance is deleted.
    void GiveFadeShader(ui::UIWidget* holder, float alpha);
    // The holder draws without a fade shader again; its instance is deleted.
    void DropFadeShader(ui::UIWidget* holder);
    static void SetAlpha(ui::UIWidget* holder, float alpha);
    // The buttons holder's position in its parent.
    float ButtonsX() const;

    ui::UIWidget* m_ButtonsHolder = nullptr;
    ui::UIWidget* m_FadingOut = nullptr;
    ui::UIWidget* m_FadingIn = nullptr;
    ui::UIWidget* m_Current = nullptr;
    math::Counter m_SlideTimer;
    bool m_Open = false;
    bool m_SlidingIn = false;
    bool m_Placed = false;
    const char* m_PopupName = "";
    std::map<ui::UIWidget*, std::unique_ptr<graphics::Shader>> m_FadeShaders;
};

}  // namespace wvh
