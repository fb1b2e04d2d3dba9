/*
 * Plays a BipedInstance inside a widget: SetBiped selects the animation, Tick advances it and
 * PostRender draws it. m_layoutDirty ties them together: SetBiped raises it, Tick raises it when
 * the rectangle differs from the one last laid out, and LayOut clears it, so the figure is
 * measured at a draw and not on every tick. Between draws the player holds the laid-out anchor and
 * scale, free of BipedOffset and the render transform.
 */
#include "engine/anim/widgets/ui_biped_widget.h"

#include <algorithm>

#include "engine/anim/bones/biped_instance.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

UIBipedWidget::UIBipedWidget(UIWidget* parent, const std::string& name)
    : UIWidget(parent, name), m_player(std::make_unique<bones::BipedInstance>()) {
    m_kind = kKindBiped;
}

UIBipedWidget::~UIBipedWidget() = default;

const KindFieldTable<UIBipedWidget>& UIBipedWidget::KindFields() {
    using M = UIBipedWidget;
    using F = KindField<M>;
    static const KindFieldTable<M> kFields = {
        {"Biped", F::ByHand{FileValue::kString}},
        {"BipedOffset", &M::m_bipedOffset, math::Vec2{0.0f, 0.0f}},
        {"BipedScale", &M::m_bipedScale, 1.0f},
        {"CenterBiped", F::NumberFlag{&M::m_centerBiped, NumberFlagRule::kNonZero}, false},
    };
    return kFields;
}

bool UIBipedWidget::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    LoadKindFields(*this, table, KindFields());
    // The field table has no member behind Biped, so the name is read here and goes straight to
    // the player; a missing key reads as empty and clears it.
    SetBiped(script::ScriptHelper::GetTableString(table, "Biped", ""));
    return true;
}

bool UIBipedWidget::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    writer.WriteString("Biped", m_player->GetAnimationName());
    SaveKindFields(*this, writer, KindFields());
    return true;
}

UIWidget* UIBipedWidget::Clone() {
    auto* clone = new UIBipedWidget(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    CopyKindFields(*clone, *this, KindFields());
    // The clone has its own player, which gets only the name; playback time is not carried over.
    clone->SetBiped(m_player->GetAnimationName());
    return clone;
}

void UIBipedWidget::SetBiped(const std::string& name) {
    m_layoutDirty = true;
    if (name.empty()) {
        m_player->Clear();
        return;
    }
    m_player->SetAnimation(name, false);
    m_player->LoadSprites();
}

bool UIBipedWidget::Tick(float dt) {
    if (!UIWidget::Tick(dt)) return false;
    m_player->Update(dt);
    if (m_pos.x != m_laidOutPos.x || m_pos.y != m_laidOutPos.y || m_size.x != m_laidOutSize.x ||
        m_size.y != m_laidOutSize.y)
        m_layoutDirty = true;
    return true;
}

void UIBipedWidget::UnloadImages() {
    m_player->UnloadSprites();
    UIWidget::UnloadImages();
}

math::Vec2 UIBipedWidget::FigureExtent() const {
    math::Vec2 storedMin, storedMax, bonesMin, bonesMax;
    m_player->GetAnimationBounds(storedMin, storedMax);
    // The stored bounds carry no scale; the bones' are posed at the player's.
    const math::Vec2 stored = (storedMax - storedMin) * m_player->GetScale();
    math::Vec2 posed{0.0f, 0.0f};
    if (m_player->CalcBounds(bonesMin, bonesMax)) posed = bonesMax - bonesMin;
    return {std::max(stored.x, posed.x), std::max(stored.y, posed.y)};
}

float UIBipedWidget::FitScale() {
    // FigureExtent depends on the player's scale, so a leftover scale would distort the ratios. A
    // 0.2 x 0.4 widget with a 0.4 x 0.5 figure gives min(0.5, 0.8) = 0.5.
    m_player->SetScale(1.0f);
    if (m_size.x <= 0.0f || m_size.y <= 0.0f) return 1.0f;
    const math::Vec2 figure = FigureExtent();
    if (figure.x <= 0.0f || figure.y <= 0.0f) return 1.0f;
    return std::min(m_size.x / figure.x, m_size.y / figure.y);
}

void UIBipedWidget::LayOut() {
    // Must come before the centring below, which measures the figure at this scale.
    m_player->SetScale(m_bipedScale > 0.0f ? m_bipedScale : FitScale());
    math::Vec2 anchor{m_pos.x + m_size.x / 2.0f, m_pos.y + m_size.y};
    // With y 0.2, height 0.4 and a figure 0.2 tall, the feet go to 0.2 + 0.6 / 2 = 0.5, so the
    // figure is centred on 0.4.
    if (m_centerBiped && m_size.x > 0.0f && m_size.y > 0.0f)
        anchor.y = m_pos.y + (m_size.y + FigureExtent().y) / 2.0f;
    m_player->SetPosition(anchor);
    m_laidOutPos = m_pos;
    m_laidOutSize = m_size;
    m_layoutDirty = false;
    ++m_layoutCount;
}

void UIBipedWidget::PostRender() {
    if (m_layoutDirty) LayOut();
    if (!m_player->GetAnimation()) return;
    // Drawn in render space for this draw only: the laid-out anchor and scale stay.
    const math::Vec2 anchor = m_player->GetPosition();
    const float scale = m_player->GetScale();
    m_player->SetPosition(ToRenderSpace(anchor + m_bipedOffset));
    m_player->SetScale(scale * m_renderScale);
    m_player->Render({0.0f, 0.0f});
    // LayOut will not run again for an unmoved widget, so without this the next draw would
    // transform values that are already transformed.
    m_player->SetPosition(anchor);
    m_player->SetScale(scale);
}

}  // namespace ui
