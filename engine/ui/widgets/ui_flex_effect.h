#pragma once
// ui::UIFlexEffect: a widget whose effect belongs to its owner. It has nothing to draw of its
// own beyond what every widget draws; the owner hands it a per-frame function and a drawing
// function (plain function pointers, each with a 32-bit user value passed back last), whose
// answers become the widget's Tick and Render answers. Without them it ticks and draws as a
// plain widget. It reads and writes only the common keys. Main thread only.

#include <cstdint>
#include <string>

#include "engine/ui/widget/widget.h"

namespace ui {

class UIFlexEffect : public UIWidget {
public:
    // dt in seconds; the answer becomes Tick's.
    using TickFunction = bool (*)(float dt, uint32_t user);
    // The forced flag of Render; the answer becomes Render's.
    using RenderFunction = bool (*)(bool forced, uint32_t user);

    UIFlexEffect(UIWidget* parent, const std::string& name);

    // Null removes the function.
    void SetTickFunction(TickFunction function, uint32_t user);
    void SetRenderFunction(RenderFunction function, uint32_t user);
    TickFunction GetTickFunction() const { return m_tick; }
    RenderFunction GetRenderFunction() const { return m_render; }

    // UIWidget. Tick: the base tick, then the tick function's answer (true without one).
    // Render: the base drawing first; then false when not forced and the widget is hidden or
    // being dragged, else the drawing function's answer (true without one). A clone has no
    // functions.
    bool Tick(float dt) override;
    bool Render(bool force) override;
    UIWidget* Clone() override;

private:
    TickFunction m_tick = nullptr;
    uint32_t m_tickUser = 0;
    RenderFunction m_render = nullptr;
    uint32_t m_renderUser = 0;
};

}  // namespace ui
