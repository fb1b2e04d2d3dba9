#pragma once
// wv1::WV1TutorialPropUI: the two-choice menu-select popup of the first stage's prop
// tutorial. The tutorial's prop-menu mode makes it, sets the clicked slot's entry, shows,
// ticks and draws it (RenderBackground, RenderOverlay) and deletes it when the mode ends.
//
// When one of the slot's two props is the casual one (IsCasualProp, wv1_prop_menu_ui.h; a
// second prop that no customer type likes counts as casual too, when the first is not), the
// popup:
// - opens its own tip "txt_tutorial_select_casual" (title "txt_tutorial") in the style
//   "tipbubble", which pauses the level while it is open. With the panel widget "ui_menu_bg"
//   the tip stands at that widget's horizontal centre and top when the HUD's inventory strip
//   is horizontal; beside a vertical strip it stands right of the widget, clear of the
//   products' cards: its foot level with the widget's foot, centred in the gap between the
//   widget and the screen's right edge, its text kTipTextShareBesideBox of that gap wide. A
//   panel without the widget opens the tip without filling it. The tip is drawn above the popup (RenderTip, in the level's tip pass
//   after the UI) and does not darken the screen: the popup it talks about stays lit;
// - makes the casual option ("menu1" or "menu2") blink grey and white every kBlinkSeconds;
// - refuses to close (the prompt "txt_choose_casual" opens instead) until the casual prop is
//   the one standing in the slot; choosing the other prop makes "btn_close" inactive,
//   choosing the casual one makes it active again.
// Without a casual choice it behaves as the framework's popup: no tip, no blinking, it
// closes freely.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "wvh/ui/shop/wvh_menu_select_ui.h"

namespace ui {
class UIWidget;
}

namespace wvh {
class WVHLevel;
class WVHTipPopup;
}  // namespace wvh

namespace wv1 {

class WV1TutorialPropUI : public wvh::WVHMenuSelectUI {
public:
    static constexpr float kBlinkSeconds = 0.5f;
    // The blinking option's dim colour (red, green and blue; opaque).
    static constexpr float kBlinkGrey = 0.7f;
    static constexpr const char* kTipStyle = "tipbubble";
    static constexpr const char* kTipTextKey = "txt_tutorial_select_casual";
    static constexpr const char* kTipTitleKey = "txt_tutorial";
    // The widget the tip is placed over.
    static constexpr const char* kTipAnchor = "ui_menu_bg";
    // The tip's first text box width (screen units) over the widget.
    static constexpr float kTipTextWidth = 0.7f;
    // Beside the widget: the share of the gap right of it the tip's text takes (the frame
    // takes some of the rest).
    static constexpr float kTipTextShareBesideBox = 0.75f;

    explicit WV1TutorialPropUI(wvh::WVHLevel* level);
    // Deletes the tip.
    ~WV1TutorialPropUI() override;

    // The framework's Show, then both options white, the slot's casual choice decided anew
    // and, with one, the tip opened and the blinking started.
    void Show() override;
    // Both options white, the framework's Hide, the tip closed.
    void Hide() override;
    // Advances the blinking (seconds).
    void Tick(float dt) override;
    // The popup's own tip; nothing without one.
    void RenderTip(const math::Vec2& offset, float scale);

    // The framework's choice, then whether the popup may close, shown by "btn_close".
    void OnChooseFirst(int32_t eventId, ui::UIWidget* widget) override;
    void OnChooseSecond(int32_t eventId, ui::UIWidget* widget) override;
    // Hides the popup when it may close, else opens the prompt and stays.
    void OnClose(int32_t eventId, ui::UIWidget* widget) override;

    // ---- state ----
    bool HasCasualChoice() const { return m_HasCasualChoice; }
    // The casual prop is the slot's first ("menu1").
    bool IsCasualFirst() const { return m_CasualFirst; }
    // The popup may close: the casual prop is chosen, or the slot has no casual choice.
    bool IsCasualChosen() const { return m_CasualChosen; }
    // Set after a white step of the blinking, cleared after a grey one.
    bool GetBlinkState() const { return m_BlinkState; }
    // The popup's own tip; none without a casual choice.
    wvh::WVHTipPopup* GetTip() const { return m_Tip.get(); }

private:
    // Decides m_HasCasualChoice and m_CasualFirst for the entry's slot.
    void DecideCasualChoice();
    // The first prop the level has in the entry's slot is of the casual choice's kind (after
    // the controller's renames).
    bool IsCasualStanding() const;
    // A new tip for the level, filled and opened.
    void OpenTip();
    void SetOptionColour(const char* name, float grey) const;
    void ShowCloseAllowed() const;

    std::unique_ptr<wvh::WVHTipPopup> m_Tip;
    math::Counter m_BlinkTimer;
    bool m_BlinkState = false;
    bool m_HasCasualChoice = false;
    bool m_CasualFirst = false;
    bool m_CasualChosen = false;
    std::u16string m_TipText;
    std::u16string m_TipTitle;
};

}  // namespace wv1
