/*
 * Render and RenderOverlay test m_forceOnTop in opposite senses, so the effect belongs to one pass
 * at a time, while the children are drawn from Render in both cases, after an effect of the normal
 * pass.
 */
#include "engine/anim/widgets/ui_on_top_effect.h"

#include "engine/ui/widget/widget_host.h"

namespace ui {

void UIOnTopEffect::DrawEffectWithCamera() {
    if (m_host->GetCamera()) DrawEffect();
}

bool UIOnTopEffect::Render(bool force) {
    if (!m_visible || !m_active) return false;
    if (!m_forceOnTop) DrawEffectWithCamera();
    m_host->CountDrawnWidget();
    for (const auto& entry : GetChildList())
        if (entry.value && entry.value->IsVisible()) entry.value->RenderAt(m_renderOffset, m_renderScale, force);
    return true;
}

void UIOnTopEffect::RenderOverlay() {
    if (!m_forceOnTop || !m_visible || !m_active) return;
    DrawEffectWithCamera();
    UIWidget::RenderOverlay();
}

}  // namespace ui
