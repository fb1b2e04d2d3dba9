/*
 * Runs the common tick and drawing first, then lets the owner's functions, if set, add to them and
 * decide the answer.
 */
#include "engine/ui/widgets/ui_flex_effect.h"

#include "engine/ui/widget/widget_host.h"

namespace ui {

UIFlexEffect::UIFlexEffect(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
    m_kind = kKindFlexEffect;
}

void UIFlexEffect::SetTickFunction(TickFunction function, uint32_t user) {
    m_tick = function;
    m_tickUser = user;
}

void UIFlexEffect::SetRenderFunction(RenderFunction function, uint32_t user) {
    m_render = function;
    m_renderUser = user;
}

bool UIFlexEffect::Tick(float dt) {
    // The base answer is dropped, so the tick function also runs while the widget is hidden.
    UIWidget::Tick(dt);
    return m_tick ? m_tick(dt, m_tickUser) : true;
}

bool UIFlexEffect::Render(bool force) {
    UIWidget::Render(force);
    // Repeats the base's test because its answer was dropped above.
    if (!force && (!m_visible || m_host->GetDragWidget() == this)) return false;
    return m_render ? m_render(force, m_renderUser) : true;
}

UIWidget* UIFlexEffect::Clone() {
    auto* clone = new UIFlexEffect(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    return clone;
}

}  // namespace ui
