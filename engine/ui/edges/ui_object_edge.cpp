/*
 * Lets the outline sampler work on live widgets and sprites: small adapters forward hit tests,
 * position and size, and the two build calls prepare the hit mask first, since the adapters only
 * read through const references.
 */
#include "engine/ui/edges/ui_object_edge.h"

#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/widget/widget.h"

namespace ui {

bool UIObjEdgeWidget::HitTest(const math::Vec2& point) const { return m_widget.HitTest(point); }
math::Vec2 UIObjEdgeWidget::GetPos() const { return m_widget.GetPos(); }
math::Vec2 UIObjEdgeWidget::GetSize() const { return m_widget.GetSize(); }

bool UIObjEdgeSprite::HitTest(const math::Vec2& point) const { return m_sprite.HitTest(point, false, 0.0f); }
math::Vec2 UIObjEdgeSprite::GetPos() const { return m_sprite.GetPosition(); }
math::Vec2 UIObjEdgeSprite::GetSize() const { return m_sprite.GetDrawSize(); }

void UIObjectEdge::BuildFromSprite(UISprite& sprite, float step, float offset, bool midpoint, int32_t mode) {
    if (!sprite.GetHitMask())
        sprite.CreateHitMask();
    else
        sprite.RefreshHitMask();
    // The adapter is a temporary that borrows the sprite, so it is valid only until Build returns.
    Build(UIObjEdgeSprite(sprite), step, offset, midpoint, mode);
}

void UIObjectEdge::BuildFromWidget(UIWidget& widget, float step, float offset, bool midpoint, int32_t mode) {
    widget.EnableMask();
    Build(UIObjEdgeWidget(widget), step, offset, midpoint, mode);
}

}  // namespace ui
