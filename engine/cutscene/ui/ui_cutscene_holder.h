#pragma once
// cutscene::UICutsceneHolder: the ".ui" panel a UI cutscene animates, and the widget pictures
// of that panel in the process's texture atlas (graphics::AtlasCache). The UI manager owns
// the panel; the holder only points at it. Each picture is an atlas entry named by the
// widget's name followed by the panel's name, shared by every element that shows the same
// widget and reference counted by the atlas.
//
// A picture is drawn into its atlas cell by moving the widget to the cell's place (screen
// pixels map one to one onto page pixels) and rendering it there; its texture rectangle
// leaves out the 3 pixels of padding at the right and the bottom of the cell.
//
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/graphics/atlas/atlas_cache.h"

namespace ui {
class UIWidget;
}

namespace cutscene {

// A widget's picture in the atlas: where it lies in its page, as texture coordinates.
class UIWidgetImage : public graphics::AtlasCache::AtlasEntry {
public:
    UIWidgetImage(const std::string& name, ui::UIWidget* widget, bool withChildren, const Rectangle& rectangle);

    ui::UIWidget* GetWidget() const { return static_cast<ui::UIWidget*>(GetOwner()); }
    bool WithChildren() const { return GetOption(); }
    // Top-left and bottom-right texture coordinates on the page (0 to 1), set when drawn.
    const math::Vec2& GetUV0() const { return m_uv0; }
    const math::Vec2& GetUV1() const { return m_uv1; }

private:
    static void DrawWidget(AtlasEntry& entry, void* userData);

    math::Vec2 m_uv0{0.0f, 0.0f};
    math::Vec2 m_uv1{0.0f, 0.0f};
};

class UICutsceneHolder {
public:
    // On at start: SetPanel hides the panel it takes, so only the cutscene shows it. The
    // panel widget switches it off while it takes its own intro or exit animation.
    static bool GetHidePanelOnLoad();
    static void SetHidePanelOnLoad(bool on);

    UICutsceneHolder() = default;
    virtual ~UICutsceneHolder() = default;
    UICutsceneHolder(const UICutsceneHolder&) = delete;
    UICutsceneHolder& operator=(const UICutsceneHolder&) = delete;

    // --- Virtual operations, in slot order. ---

    // The atlas gives its page render targets back.
    virtual void ReleasePages();
    // The atlas re-packs and re-draws its pictures at its next update.
    virtual void SetDirty();
    // Draws the whole panel (shown for the moment) at the view origin and scale.
    virtual void RenderPanel(const math::Vec2& origin, float scale);
    // The atlas's update: re-draws the pictures when they changed.
    virtual void UpdateAtlas();

    // The loaded panel of that file (or of that name), else the panel loaded from the file.
    void SetPanel(const std::string& fileName);
    // Takes the panel of the holder's file again when the UI manager no longer holds the one
    // taken before (an owner that removes its panel on leaving and loads it anew on coming
    // back); nothing without a file or while that panel is still the loaded one.
    void RefreshPanel();
    ui::UIWidget* GetPanel() const { return m_panel; }
    const std::string& GetPanelFile() const { return m_panelFile; }

    // The picture of the panel's widget of that name (case ignored) with one more
    // reference, made and added to the atlas when it is not there yet; null without a
    // panel or such a widget. Elements showing one widget share its picture: the last
    // binding decides whether the children are in it.
    UIWidgetImage* GetWidgetImage(const std::string& widgetName, bool withChildren);
    // Drops one reference on the picture; the atlas deletes it with its last reference.
    static void ReleaseImage(UIWidgetImage* image);

    // The widget's screen rectangle, grown over its children when asked.
    static void WidgetBounds(const ui::UIWidget& widget, bool withChildren, math::Vec2& min, math::Vec2& max);

private:
    ui::UIWidget* m_panel = nullptr;
    std::string m_panelFile;
};

}  // namespace cutscene
