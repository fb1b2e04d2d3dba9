#pragma once
// wvh::WVHHelpMode: the help overlay the play mode opens on the player's how-to-play request.
// The shop stands still under the panel "ui/morehelp.ui"; every actor and prop that has a
// help page ("<name>_001" in the Help table) carries a "ui_help" marker, and a click on such
// an object opens its page on the help screen. The panel's "morehelp_btn" opens the general
// help page and "closehelp_btn" closes the overlay; the level then returns to the play mode
// without entering it again.

#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "wvh/level/modes/wvh_level_mode.h"

namespace ui {
class UIWidget;
}

namespace wvh {

struct WVHHelpInfo;

class WVHHelpMode : public WVHLevelMode {
public:
    static constexpr const char* kName = "help";
    static constexpr const char* kPanelFile = "ui/morehelp.ui";
    static constexpr const char* kMoreButton = "morehelp_btn";
    static constexpr const char* kCloseButton = "closehelp_btn";
    static constexpr const char* kMarkerImage = "ui_help";

    // One object with a help page: its first page, the marker sprite and where it is drawn
    // (screen units, also kept in the sprite).
    struct Marker {
        const WVHHelpInfo* entry = nullptr;
        ui::UISprite sprite;
        math::Vec2 position{0.0f, 0.0f};
    };

    // Returns to playMode (not owned) when finished.
    WVHHelpMode(WVHLevel* level, WVHLevelMode* playMode);
    // Lets go of the panel's buttons when the level deletes the mode without OnExit.
    ~WVHHelpMode() override;

    // Opens the object's first help page unless the help screen already shows. False.
    bool OnClickObject(WVHObj* object, const math::Vec2& position) override;
    // The shop stands still: the step becomes 0.
    void Tick(float& step) override { step = 0.0f; }
    // Pauses the level, hides a horizontal HUD, shows the panel and places the markers. A
    // panel that does not load finishes the mode at once.
    void OnEnter() override;
    // Hides the panel and the markers, shows the HUD again and resumes the level.
    void OnExit() override;
    void Render(const math::Vec2& camera, float zoom) override;
    // Keeps only the objects with a help page.
    void FilterClickable(std::vector<WVHObj*>& objects) override;
    // "closehelp_btn": the overlay is finished.
    void OnDone() override { SetFinished(true); }
    // "morehelp_btn": the help screen's general page.
    void OnAction() override;

    // "<data name>_001".
    static std::string GetHelpKey(const WVHObj& object);
    // The first help page of the object, or none.
    static const WVHHelpInfo* FindHelp(const WVHObj& object);

    const std::vector<Marker>& GetMarkers() const { return m_Markers; }
    ui::UIWidget* GetPanel() const { return m_Panel; }

protected:
    // A marker for the object when it has a help page.
    void AddMarker(WVHObj* object);
    // The HUD shows its inventory bar lying along the screen's edge.
    bool IsHudHorizontal() const;
    // Attaches (or, with none, detaches) the two button handlers.
    void BindButtons(bool bind);

    ui::UIWidget* m_Panel = nullptr;
    std::vector<Marker> m_Markers;

private:
};

}  // namespace wvh
