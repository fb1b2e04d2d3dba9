#pragma once
// ui::UICoverflow: a strip of covers (vfx::VFXScrollData) of which one stands selected in the
// middle. Clicking a side cover scrolls the strip to it; clicking the selected cover reports
// it to the owner. The owner fills the strip's entries and hears of every change of the
// selected entry while the strip moves.
//
// The widget is a touch-scroll widget whose scroll position holds the strip's target: the
// normalised position x runs from 1 (the first entry) to 0 (the last), and every tick hands
// the target that stands for to the strip. The touch-scroll's own movement never runs here:
// dragging does not scroll the strip, only clicks move it, so its thumbs never show either.
//
// A release counts as a click when it ends a press on the widget and lies within
// ClickTolerance (4 pixel widths) of the press, both measured in widget-relative units (0 to 1
// across the widget). The strip's area is the widget's rectangle; its entry size comes from
// the "Sample" widget of the panel when one is named, its spacing from StepSize when positive.
//
// Units: screen units (0 to 1 across the screen) unless stated.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/ui/scroll/ui_touch_scroll.h"

namespace vfx {
class VFXScrollData;
}

namespace ui {

class UICoverflow : public UITouchScroll {
public:
    // Owner hooks: the widget, the entry's index, and the user value given with the hook.
    using EntryCallback = void (*)(UICoverflow* widget, int32_t index, uint32_t user);

    UICoverflow(UIWidget* parent, const std::string& name);
    ~UICoverflow() override;

    // The strip the owner fills; the widget lays it out in its rectangle and draws it.
    vfx::VFXScrollData& GetStrip() { return *m_strip; }
    const vfx::VFXScrollData& GetStrip() const { return *m_strip; }

    // Scrolls to the entry (clamped into the strip): the strip glides there, or stands there
    // at once when immediate. Nothing happens on an empty strip.
    void ScrollToEntry(int32_t index, bool immediate);
    // Hands the strip the target the scroll position stands for: (1 - normalised x) x
    // (entries - 1), inside [0, entries - 1]; an empty strip keeps its target.
    void SyncScrollTarget();

    // Called with the new selected entry whenever the strip's update changes it.
    void SetOnSelectionChanged(EntryCallback callback, uint32_t user) { m_selectionChanged = {callback, user}; }
    // Called with the selected entry when a click lands on it.
    void SetOnEntryClicked(EntryCallback callback, uint32_t user) { m_entryClicked = {callback, user}; }

    bool HasPartialMovement() const { return m_partialMovement; }
    float GetStepSize() const { return m_stepSize; }
    const math::Vec2& GetReflectionOffset() const { return m_reflectionOffset; }
    const std::string& GetSample() const { return m_sample; }
    // 4 pixel widths, in widget-relative units.
    float GetClickTolerance() const { return m_clickTolerance; }
    // The widget-relative point of the last press on the widget.
    const math::Vec2& GetPressPoint() const { return m_pressPoint; }

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool SaveCustom(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    bool OnMouseDown(const math::Vec2& point, int32_t button) override;
    bool OnMouseUp(const math::Vec2& point, int32_t button) override;
    UIWidget* Clone() override;

private:
    struct Hook {
        EntryCallback callback = nullptr;
        uint32_t user = 0;
        void Call(UICoverflow* widget, int32_t index) const {
            if (callback) callback(widget, index, user);
        }
    };

    // The kind's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UICoverflow>>& KindFields();
    // The point in widget-relative units.
    math::Vec2 ToWidgetUnits(const math::Vec2& point) const;
    // The settings the strip takes from the widget: partial movement, spacing, area.
    void ConfigureStrip();
    // Finds the Sample widget once: its size becomes the entry size and it is hidden.
    void ApplySample();
    // A click on the strip at the point; true when it landed on an entry.
    bool ClickAt(const math::Vec2& point);

    std::unique_ptr<vfx::VFXScrollData> m_strip;
    bool m_partialMovement = true;
    bool m_needsSample = false;
    float m_stepSize = 0.0f;
    math::Vec2 m_reflectionOffset{0.0f, 0.0f};
    std::string m_sample;
    float m_clickTolerance;
    math::Vec2 m_pressPoint{0.0f, 0.0f};
    // A press on the widget waits for its release.
    bool m_pressHeld = false;
    Hook m_selectionChanged;
    Hook m_entryClicked;
};

}  // namespace ui
