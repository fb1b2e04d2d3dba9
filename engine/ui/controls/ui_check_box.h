#pragma once
// ui::UICheckBox: toggles between its unchecked (sprite 8) and checked (sprite 7) images on
// a release inside it, with the click sound and the event "lmb_release". A release that a
// child takes does not toggle. The check box draws no text.

#include <string>

#include "engine/ui/widget/widget.h"

namespace ui {

class UICheckBox : public UIWidget {
public:
    static constexpr int32_t kCheckedSprite = 7;
    static constexpr int32_t kUncheckedSprite = 8;

    UICheckBox(UIWidget* parent, const std::string& name);

    // Without an event.
    void SetChecked(bool checked) { m_checked = checked; }
    bool IsChecked() const { return m_checked; }

    // The release of a mouse button or a touch: true when the check box or a child took it.
    bool OnRelease(const math::Vec2& point, int32_t pointer, bool touch);

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    bool OnMouseUp(const math::Vec2& point, int32_t button) override;
    bool OnTouchUp(const math::Vec2& point, int32_t touchId) override;
    UIWidget* Clone() override;
    bool SaveCustom(script::WriteLua& writer) override;

private:
    // The kind's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UICheckBox>>& KindFields();
    bool m_checked = false;
};

}  // namespace ui
