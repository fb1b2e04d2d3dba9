#pragma once
// ui::UIPart2DWidget: a 2D particle system ("Partsys", a particle file) that emits over the
// widget's rectangle. The system emits and moves every tick, shown or not. It is drawn only
// while the UI manager holds a camera (the one the entered UI state hands over), in the
// normal pass, or with "ForceOnTop" in the overlay pass instead; the widget's own state
// images are not drawn, its children are. Positions in screen units. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widget/kind_fields.h"
#include "engine/ui/widget/widget.h"

namespace part2d {
class Part2D;
}

namespace ui {

class UIPart2DWidget : public UIWidget {
public:
    UIPart2DWidget(UIWidget* parent, const std::string& name);
    ~UIPart2DWidget() override;

    // Loads the particle file into a new system. The file the running system came from is
    // refused with a warning (the system keeps running); an empty name removes the system.
    void SetPartFile(const std::string& name);

    // Null when no file is set.
    part2d::Part2D* GetSystem() const { return m_system.get(); }
    bool IsForceOnTop() const { return m_forceOnTop; }
    void SetForceOnTop(bool on) { m_forceOnTop = on; }

    // UIWidget. SaveCustom writes "Partsys" and "ForceOnTop" only while a system is loaded;
    // a clone copies the common keys only.
    bool Load(const script::LuaRef& table) override;
    bool SaveCustom(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    void RenderOverlay() override;
    UIWidget* Clone() override;

private:
    static const KindFieldTable<UIPart2DWidget>& KindFields();
    // Draws the system when there is one and the manager holds a camera.
    void DrawSystem();

    std::unique_ptr<part2d::Part2D> m_system;
    // The file read and written through the field table; the system's name once loaded.
    std::string m_partFile;
    bool m_forceOnTop = false;
};

}  // namespace ui
