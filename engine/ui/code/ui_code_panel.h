#pragma once
// ui::UICodePanel: a panel built in code instead of a ".ui" file, for developer tools. It
// makes (or reuses) a root widget registered with the UI manager, adds labels, text
// entries, buttons, check boxes and sliders to it on a grid measured in screen pixels,
// dresses them with a fixed set of "framework/" pictures, a font and centred text, and hooks
// the caller's handlers to their events. Derived panels override the virtual defaults
// (cell size, pictures, font, name) and fill the content.
//
// Units: positions and sizes are screen units (0 to 1); the defaults are given in pixels of
// the current logical screen. A size with a negative component stands for GetDefaultSize.
// Positions of added widgets are relative to the panel widget.
//
// The panel widget and the widgets added to it belong to the UI manager (or to the parent
// widget the panel was added to); the code panel only points at them and forgets them when
// they are destroyed. Main thread only.

#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/ui/widget/widget.h"

namespace ui {

class UICheckBox;
class UIManager;
class UISlider;
class UIVerSlider;

class UICodePanel {
public:
    using Callback = UIWidget::EventCallback;

    // Works with the UI manager that is the current widget host, else the process's manager.
    UICodePanel();
    UICodePanel(const UICodePanel&) = delete;
    UICodePanel& operator=(const UICodePanel&) = delete;

    // ---- Virtual defaults, in this order ----

    // Takes the panel's handlers off its widgets; removes and deletes the panel widget when
    // SetRemoveOnDestruction was asked.
    virtual ~UICodePanel();
    // Sizes the panel widget around its widgets and shows it, centred on request.
    virtual void Build(bool centre);
    // The same as GetCellPosition; derived grids may differ.
    virtual math::Vec2 GetGridPosition(int column, int row) const;
    // One grid cell: 200 x 15 pixels.
    virtual math::Vec2 GetDefaultSize() const;
    // Between cells and around the grid: 5 x 2 pixels.
    virtual math::Vec2 GetMargin() const;
    // margin + (cell + margin) x (column, row), per axis.
    virtual math::Vec2 GetCellPosition(int column, int row) const;
    virtual std::string GetPanelImage() const;
    // Empty: labels draw no picture.
    virtual std::string GetLabelImage() const;
    virtual std::string GetEntryImage() const;
    virtual std::string GetButtonOffImage() const;
    virtual std::string GetButtonOverImage() const;
    virtual std::string GetButtonClickImage() const;
    // A second pair of button pictures, read by no operation here; derived panels may use it.
    virtual std::string GetAltButtonOffImage() const;
    virtual std::string GetAltButtonOverImage() const;
    virtual std::string GetCheckedImage() const;
    virtual std::string GetUncheckedImage() const;
    virtual std::string GetSliderImage() const;
    virtual std::string GetSliderIconImage() const;
    virtual std::string GetFontName() const;
    // A second entry picture, read by no operation here; derived panels may use it.
    virtual std::string GetAltEntryImage() const;
    virtual std::string GetHJust() const;
    virtual std::string GetVJust() const;
    virtual std::string GetPanelName() const;

    // ---- Building ----

    // The panel widget: an existing widget of that name in the manager's panels (searched
    // from the top panel down) is reused and moved to the position, with a warning;
    // otherwise a new widget is made, as the parent's child or, without a parent, as a panel
    // of the manager. Null only when a parent refuses the new child.
    UIWidget* CreatePanel(const std::string& name, const math::Vec2& position, UIWidget* parent);

    // Each add returns null without a panel widget, and the panel's widget of that name
    // (for check boxes and sliders: of that kind) when there is one, unchanged.
    UIWidget* AddLabel(const std::string& name, const std::string& text, const math::Vec2& position,
                       const math::Vec2& size);
    // The callback hears "text_enter".
    UIWidget* AddTextEntry(const std::string& name, const math::Vec2& position, const math::Vec2& size, void* userData,
                           Callback callback);
    // The callback hears "lmb_release", the click.
    UIWidget* AddButton(const std::string& name, const std::string& text, const math::Vec2& position,
                        const math::Vec2& size, void* userData, Callback callback);
    // Sized by the checked picture (the unchecked one when that cannot be loaded); the
    // callback hears "lmb_release".
    UICheckBox* AddCheckBox(const std::string& name, const math::Vec2& position, void* userData, Callback callback,
                            bool checked);
    // The callbacks hear "slider_change".
    UISlider* AddSlider(const std::string& name, const math::Vec2& position, const math::Vec2& size, void* userData,
                        Callback callback);
    UIVerSlider* AddVerSlider(const std::string& name, const math::Vec2& position, const math::Vec2& size,
                              void* userData, Callback callback);

    // A size in pixels of the current logical screen, in screen units.
    static math::Vec2 Pixels(float width, float height);

    // ---- State ----

    // The panel widget exists and is visible.
    bool IsVisible() const;
    UIWidget* GetPanelWidget() const { return m_panel; }
    // The widgets the add operations made, in order.
    const std::vector<UIWidget*>& GetEntries() const { return m_entries; }
    UIManager& GetManager() const { return m_manager; }

protected:
    // Off at construction: the panel widget then stays with the manager.
    void SetRemoveOnDestruction(bool on) { m_removeOnDestruction = on; }

private:
    // GetDefaultSize for a size with a negative component.
    math::Vec2 ResolveSize(const math::Vec2& size) const;
    // The panel's widget of that name below the panel widget, or null.
    UIWidget* FindEntry(const std::string& name) const;
    // Links a new widget under the panel widget and places it; null (the widget deleted)
    // when the panel refuses it.
    UIWidget* Attach(UIWidget* widget, const math::Vec2& position, const math::Vec2& size);
    // Font, alignment and editability of a text-bearing widget.
    void DressText(UIWidget& widget, bool editable) const;
    UIWidget* AddSliderOfKind(UIWidget* slider, const math::Vec2& position, const math::Vec2& size, void* userData,
                              Callback callback);
    // Points the panel at another widget (or none), watching it for destruction.
    void WatchPanel(UIWidget* panel);
    // Takes this panel's handlers off its entries and forgets them.
    void ReleaseEntries();
    static void OnWidgetDestroyed(UIWidget* widget, void* self, uint32_t user);

    UIManager& m_manager;
    UIWidget* m_panel = nullptr;
    // The host whose destruction list this panel is on, while it watches a panel widget.
    WidgetHost* m_watchedHost = nullptr;
    std::vector<UIWidget*> m_entries;
    bool m_removeOnDestruction = false;
};

}  // namespace ui
