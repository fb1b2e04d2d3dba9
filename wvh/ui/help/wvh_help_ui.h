#pragma once
// wvh::WVHHelpUI: the help screen, one for the whole program. It shows the pages of the Help
// table ("infos/help.lua") one at a time in the panel "ui/help.ui": a title, a text and a
// picture, arrows to the next and previous page of the page's context and a close button.
// A context is the chain of pages "<stem>_001", "<stem>_002", ... that the Help table links.
//
// It is not a WVHPopup: it creates its popup record once, shows its panel by making the
// panel's root visible and closes it through the popup manager. The level it centres its
// background over is the newest level still alive: every level announces its birth and death
// through the level layer's life hook, which ConnectUiLayer points at OnLevelLife.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHLevel;
struct WVHHelpInfo;

class WVHHelpUI {
public:
    // The help screen, made on the first call through the factory's CreateHelpUI, then
    // initialised and reset to the first page; null while the factory gives none (a later
    // call asks again). It takes the current level, if any.
    static WVHHelpUI* Instance();
    // The level life hook: a new level becomes the screen's level; a dying one stops being
    // it. Nothing while the screen does not exist (Instance takes the current level then).
    static void OnLevelLife(WVHLevel* level, bool alive);
    // Deletes the help screen so that the next Instance makes a new one: the tests' clean
    // slate (the program keeps its help screen until it ends).
    static void DestroyInstance();

    WVHHelpUI() = default;
    virtual ~WVHHelpUI() = default;
    WVHHelpUI(const WVHHelpUI&) = delete;
    WVHHelpUI& operator=(const WVHHelpUI&) = delete;

    // Shows that page (not owned; a page of the Help table).
    virtual void ShowPage(WVHHelpInfo* page);
    // Shows the first page of a context ("<stem>_001"); an unknown name is logged (BADDATA)
    // and closes the screen instead.
    virtual void Show(const std::string& contextName);
    // Show("help_001").
    virtual void ShowDefault();
    // With wrap-around both arrows always show and step from one end of the context to the other.
    virtual void SetWrapAround(bool wrap) { m_WrapAround = wrap; }
    // Closes the popup by its layout name (the popup manager plays the hide animation).
    virtual void Close();
    virtual void NextPage();
    virtual void PrevPage();
    virtual void Tick(float step) {}
    // Darkens the whole screen as the popups do; the offset and scale are not used.
    virtual void RenderBackground(const math::Vec2& offset, float scale);
    // Fills the panel from the page, sets the arrows, shows the panel and centres "HelpBG"
    // over the level's view. Nothing without a page.
    virtual void Refresh();

    virtual std::string GetLayoutName() const { return "help"; }
    virtual std::string GetNextButtonName() const { return "rightarrow"; }
    virtual std::string GetPrevButtonName() const { return "leftarrow"; }
    virtual std::string GetCloseButtonName() const { return "close_button"; }
    virtual std::string GetTitleName() const { return "title"; }
    virtual std::string GetTextName() const { return "text"; }
    virtual std::string GetImageName() const { return "image"; }
    virtual bool IsClosable() const { return true; }

    // The panel's root widget (null until Init found one); the help mode reads its visibility.
    ui::UIWidget* GetRoot() const { return m_Root; }
    const WVHHelpInfo* GetPage() const { return m_Page; }
    WVHLevel* GetLevel() const { return m_Level; }
    void SetLevel(WVHLevel* level) { m_Level = level; }
    bool IsWrapAround() const { return m_WrapAround; }

protected:
    // Creates the popup "ui/<layout>.ui", finds the widgets by their names and binds the arrows
    // and the close button. Leaves m_Root null when the popup or its panel is missing.
    virtual void Init();
    // The first page of the Help table, or none.
    virtual void Reset();
    // The handlers of the buttons' "lmb_release" (event id and widget of the event).
    virtual void OnCloseClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnNextClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnPrevClicked(int32_t eventId, ui::UIWidget* widget);

    ui::UIWidget* m_Root = nullptr;
    ui::UIWidget* m_NextButton = nullptr;
    ui::UIWidget* m_PrevButton = nullptr;
    ui::UIWidget* m_CloseButton = nullptr;
    ui::UIWidget* m_Title = nullptr;
    ui::UIWidget* m_Text = nullptr;
    ui::UIWidget* m_Image = nullptr;
    bool m_WrapAround = false;
    WVHHelpInfo* m_Page = nullptr;
    WVHLevel* m_Level = nullptr;

private:
    // Binds lmb_release of a widget that exists to one of the handlers.
    using Handler = bool (*)(void* help, int32_t eventId, ui::UIWidget* widget);
    static void Bind(ui::UIWidget* widget, Handler handler, void* help);
    // Moves "HelpBG" to the middle of the level's view, not above the top of the screen.
    void CentreBackground();
};

}  // namespace wvh
