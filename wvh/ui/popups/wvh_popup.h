#pragma once
// wvh::WVHPopup: the base of the shop framework's popups. A popup is one UI panel
// ("ui/<layout name>.ui") opened and closed through the engine's popup manager; the base
// pauses the level while a pausing popup is open, darkens the screen behind a dimming one
// and centres the window beside a vertical inventory bar. A derived popup names its layout,
// looks its widgets up and attaches its handlers after the base Show.

#include <string>

#include "engine/core/math/vector.h"

namespace gameflow {
class UIPopup;
}

namespace wvh {

class WVHLevel;

class WVHPopup {
public:
    // A derived popup calls Preload in its own constructor: here its layout name is not
    // known yet.
    WVHPopup(WVHLevel* level, bool dimsScreen, bool pausesLevel, bool centreInPlayArea);
    // Neither hides the popup nor deletes its panel: the popup and UI managers own panels.
    virtual ~WVHPopup();
    WVHPopup(const WVHPopup&) = delete;
    WVHPopup& operator=(const WVHPopup&) = delete;

    // Opens the panel through the popup manager; when the manager refuses (m_Popup stays
    // null) nothing else happens. In a level: closes the tip popup, pauses the level when the
    // popup pauses, and centres the window beside a vertical inventory bar.
    virtual void Show();
    // Clears the panel's handlers, ends its movers, unloads its images when the engine
    // unloads hidden panels, closes the popup and resumes a level it paused. Nothing when
    // hidden.
    virtual void Hide();
    // Open and its panel visible.
    virtual bool IsOpen() const;
    // Called once a frame while open.
    virtual void Tick(float dt) {}
    // The owner's render pass offset and scale; the framework's popups ignore them. A dimming
    // popup darkens the whole screen (black at 0.6).
    virtual void RenderBackground(const math::Vec2& offset, float scale);
    virtual void RenderOverlay(const math::Vec2& offset, float scale) {}
    virtual gameflow::UIPopup* GetPopup() const { return m_Popup; }
    virtual std::string GetLayoutName() const { return ""; }

    // Makes sure the popup manager has the panel (loads "ui/<layout>.ui" when missing).
    void Preload();

protected:
    // The level's HUD shows a horizontal inventory bar; false without a level or HUD.
    bool IsInventoryHorizontal() const;

    gameflow::UIPopup* m_Popup = nullptr;
    WVHLevel* m_Level = nullptr;
    bool m_PausesLevel = false;
    bool m_DimsScreen = false;
    bool m_CentreInPlayArea = false;

private:
    // Moves the window "bg" of a full-screen panel to the middle of the play area beside a
    // vertical inventory bar.
    void CentreInPlayArea();
};

// Loads the framework's in-level popup panels ahead of time (the game's loading screen calls
// it): "menu_item", "menu_screen", "newcustomers", "pause", "replaylevel", "story",
// "upgrade_item", "upgrade_menu", each through the popup manager from "ui/<name>.ui". One
// whose panel file the data does not hold is left out.
void PreloadPopupPanels();

// Darkens the whole screen behind a popup (black at 0.6); nothing without a renderer.
void RenderScreenDim();

}  // namespace wvh
