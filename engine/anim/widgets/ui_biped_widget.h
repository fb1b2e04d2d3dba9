#pragma once
// ui::UIBipedWidget ("biped"): a widget that plays one skeletal (biped) animation, scaled
// and anchored inside its rectangle and drawn over its own images, under its text and
// children. The layout (scale and anchor) is worked out at the first draw and again only
// after the widget moved or was resized.
//
// Scale: "BipedScale" when above 0; otherwise the figure is fitted into the widget: the
// smaller of widget width / figure width and widget height / figure height, where the
// figure's box is the larger of the animation's stored bounds and the posed bones' bounds
// at scale 1. A widget without a positive size, or a figure with an empty box, draws at 1.
// Anchor (the figure's feet): the middle of the widget's bottom edge; with "CenterBiped" the
// figure is centred vertically instead. "BipedOffset" moves the drawing. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widget/widget.h"

namespace bones {
class BipedInstance;
}

namespace ui {

class UIBipedWidget : public UIWidget {
public:
    UIBipedWidget(UIWidget* parent, const std::string& name);
    ~UIBipedWidget() override;

    // Selects the animation (unchanged when it is the one playing) and loads its bone
    // pictures; an empty name clears the player. The next draw lays the figure out again.
    void SetBiped(const std::string& name);

    bones::BipedInstance& GetPlayer() { return *m_player; }
    const bones::BipedInstance& GetPlayer() const { return *m_player; }
    const math::Vec2& GetBipedOffset() const { return m_bipedOffset; }
    float GetBipedScale() const { return m_bipedScale; }
    bool IsCentered() const { return m_centerBiped; }
    bool IsLayoutDirty() const { return m_layoutDirty; }
    // How many times the figure was laid out.
    int32_t GetLayoutCount() const { return m_layoutCount; }
    // The scale the fit rule gives for the widget's size (the player's scale is set to 1 on
    // the way).
    float FitScale();

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool SaveCustom(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    void UnloadImages() override;
    UIWidget* Clone() override;
    // The figure, laid out first when needed, drawn after the widget's own images.
    void PostRender() override;

private:
    static const std::vector<KindField<UIBipedWidget>>& KindFields();
    // The figure's width and height at the player's scale: the larger of the stored bounds
    // and the posed bones' bounds.
    math::Vec2 FigureExtent() const;
    void LayOut();

    std::unique_ptr<bones::BipedInstance> m_player;
    math::Vec2 m_bipedOffset{0.0f, 0.0f};
    float m_bipedScale = 1.0f;
    bool m_centerBiped = false;
    bool m_layoutDirty = true;
    math::Vec2 m_laidOutPos{0.0f, 0.0f};
    math::Vec2 m_laidOutSize{0.0f, 0.0f};
    int32_t m_layoutCount = 0;
};

}  // namespace ui
