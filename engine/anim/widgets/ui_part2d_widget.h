#pragma once
// ui::UIPart2DWidget: a 2D particle system ("Partsys", a particle file) that emits over the
// widget's rectangle. The system emits and moves every tick, shown or not; it is drawn by
// the on-top rule (ui_on_top_effect.h: only while the UI manager holds a camera, in the
// overlay pass with "ForceOnTop"). Positions in screen units. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/widgets/ui_on_top_effect.h"
#include "engine/ui/widget/kind_fields.h"

namespace part2d {
class Part2D;
}

namespace ui {

class UIPart2DWidget : public UIOnTopEffect {
public:
    UIPart2DWidget(UIWidget* parent, const std::string& name);
    ~UIPart2DWidget() override;

    // Loads the particle file into a new system. The file the running system came from is
    // refused with a warning (the system keeps running); an empty name removes the system.
    void SetPartFile(const std::string& name);

    // Null when no file is set.
    part2d::Part2D* GetSystem() const { return m_system.get(); }

    // UIWidget. SaveCustom writes "Partsys" and "ForceOnTop" only while a system is loaded;
    // a clone copies the common keys only.
    bool Load(const script::LuaRef& table) override;
    bool SaveCustom(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    UIWidget* Clone() override;

protected:
    void DrawEffect() override;

private:
    static const KindFieldTable<UIPart2DWidget>& KindFields();

    std::unique_ptr<part2d::Part2D> m_system;
    // The file read and written through the field table; the system's name once loaded.
    std::string m_partFile;
};

}  // namespace ui
