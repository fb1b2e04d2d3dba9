#pragma once
// Object edges of widgets and sprites: the shapes as the edge sampler sees them, and
// ui::UIObjectEdge, which makes sure their hit masks exist before sampling.

#include <cstdint>

#include "engine/ui/edges/object_edge.h"

namespace ui {

class UIWidget;
class UISprite;

// A widget through its own hit test, screen position and size. Not owned.
class UIObjEdgeWidget : public math::ObjectEdgeBase {
public:
    explicit UIObjEdgeWidget(const ui::UIWidget& widget) : m_widget(widget) {}
    bool HitTest(const math::Vec2& point) const override;
    math::Vec2 GetPos() const override;
    math::Vec2 GetSize() const override;

private:
    const ui::UIWidget& m_widget;
};

// A sprite through its rectangle and alpha mask. Not owned.
class UIObjEdgeSprite : public math::ObjectEdgeBase {
public:
    explicit UIObjEdgeSprite(const ui::UISprite& sprite) : m_sprite(sprite) {}
    bool HitTest(const math::Vec2& point) const override;
    math::Vec2 GetPos() const override;
    math::Vec2 GetSize() const override;

private:
    const ui::UISprite& m_sprite;
};

class UIObjectEdge : public math::ObjectEdge {
public:
    // Builds the sprite's hit mask when missing (or refreshes a stale one) first.
    virtual void BuildFromSprite(UISprite& sprite, float step, float offset, bool midpoint, int32_t mode);
    // Builds the widget's state-sprite masks (once per widget) first.
    virtual void BuildFromWidget(UIWidget& widget, float step, float offset, bool midpoint, int32_t mode);
};

}  // namespace ui
