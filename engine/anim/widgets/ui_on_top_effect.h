#pragma once
// ui::UIOnTopEffect: the drawing rule the particle and banner widgets share. The effect is
// drawn in the normal pass, or with "ForceOnTop" in the overlay pass instead, and in either
// only while the UI manager holds a camera (the one the entered UI state hands over). A
// hidden or inactive widget draws nothing, not even its children; otherwise the children
// are drawn in the normal pass with the widget's render transform. The widget's own state
// images are never drawn. Main thread only.

#include <string>

#include "engine/ui/widget/widget.h"

namespace ui {

class UIOnTopEffect : public UIWidget {
public:
    bool IsForceOnTop() const { return m_forceOnTop; }
    void SetForceOnTop(bool on) { m_forceOnTop = on; }

    // UIWidget. Render answers false when the widget is hidden or inactive.
    bool Render(bool force) override;
    void RenderOverlay() override;

protected:
    UIOnTopEffect(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {}
    // Draws the effect with the render offset and scale.
    virtual void DrawEffect() = 0;

    bool m_forceOnTop = false;

private:
    void DrawEffectWithCamera();
};

}  // namespace ui
