/*
 * Runs a panel's show and hide animations on top of the ordinary widget behaviour. Show and Hide
 * both go through PlayAnim, which borrows an animation from the shared source; Tick advances it,
 * gives it back at its last frame and sets the final visibility. While m_anim is set, Render draws
 * the animation alone and further PlayAnim calls are ignored.
 */
#include "engine/ui/manager/panel_widget.h"

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

namespace {
PanelAnimSource* g_animSource = nullptr;
}  // namespace

UIPanelWidget::UIPanelWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
    m_kind = kKindPanel;
}

UIPanelWidget::~UIPanelWidget() {
    // A panel destroyed in the middle of an animation still has to give the borrowed entry back to
    // the source.
    if (m_anim && g_animSource) g_animSource->ReleaseEntry(m_anim);
}

void UIPanelWidget::SetAnimSource(PanelAnimSource* source) { g_animSource = source; }

const KindFieldTable<UIPanelWidget>& UIPanelWidget::KindFields() {
    using P = UIPanelWidget;
    // A clone plays the same animations over a background of its own.
    static const KindFieldTable<P> kFields = {
        {"IntroAnim", &P::m_introAnim, ""},
        {"ExitAnim", &P::m_exitAnim, ""},
        {"AnimBackgroundWidget", &P::m_animBackground, "", FieldSave::kAlways, {}, FieldClone::kNotCopied},
    };
    return kFields;
}

bool UIPanelWidget::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    LoadKindFields(*this, table, KindFields());
    return true;
}

bool UIPanelWidget::SaveCustom(script::WriteLua& writer) {
    SaveKindFields(*this, writer, KindFields());
    return true;
}

void UIPanelWidget::Show() {
    if (!m_visible) PlayAnim(m_introAnim, kAnimIntro);
}

void UIPanelWidget::Hide() {
    if (m_visible) PlayAnim(m_exitAnim, kAnimExit);
}

void UIPanelWidget::PlayAnim(const std::string& name, int32_t mode) {
    if (m_anim) return;
    m_animMode = mode;
    PanelAnim* anim = (!name.empty() && g_animSource) ? g_animSource->GetEntry(name) : nullptr;
    if (!anim) {
        // Without an animation the end state applies at once: shown after an intro, hidden after
        // any other mode.
        SetVisible(mode == kAnimIntro);
        return;
    }
    m_anim = anim;
    SetPos(GetOffsetFromParent());
    if (auto* manager = dynamic_cast<UIManager*>(m_host)) manager->LayoutPanel(this, true);
    // An exit needs this too: the panel stays visible while its exit plays, and Tick hides it at
    // the end.
    SetVisible(true);
    RestartSprites(true);
    m_anim->Start();
}

bool UIPanelWidget::Tick(float dt) {
    UIWidget::Tick(dt);
    if (m_anim) {
        m_anim->Tick(dt);
        // The entry is released and m_anim cleared before the visibility changes, so from here on
        // the panel counts as idle and a new animation can start.
        if (m_anim->GetFrame() >= m_anim->GetFrameCount()) {
            if (g_animSource) g_animSource->ReleaseEntry(m_anim);
            m_anim = nullptr;
            SetVisible(m_animMode != kAnimExit);
        }
    }
    return true;
}

bool UIPanelWidget::Render(bool force) {
    if (m_anim) {
        DrawAnim();
        return true;
    }
    // The dragged panel is left out of the normal pass; a forced call draws it whatever its state.
    if (!force && (!m_visible || !m_active || m_host->GetDragWidget() == this)) return false;
    m_host->CountDrawnWidget();
    for (const auto& entry : m_children)
        if (entry.value) entry.value->RenderAt(m_renderOffset, m_renderScale, false);
    return true;
}

bool UIPanelWidget::HasMovers() const {
    return UIWidget::HasMovers() || (m_anim && m_anim->GetFrame() < m_anim->GetFrameCount());
}

UIWidget* UIPanelWidget::Clone() {
    auto* clone = new UIPanelWidget(m_parent, GetName() + "_clone");
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    clone->m_kind = kKindPanel;
    CopyKindFields(*clone, *this, KindFields());
    return clone;
}

float UIPanelWidget::AnimFade() const {
    // With 30 frames of 0.1 s the length is 3 s: at 0.75 s an intro gives 0.25 and an exit 0.75. A
    // zero length counts as finished, which avoids a division by zero.
    const float length = static_cast<float>(m_anim->GetFrameCount()) * m_anim->GetFrameTime();
    const float p = length > 0.0f ? m_anim->GetTime() / length : 1.0f;
    if (m_animMode == kAnimIntro) return p;
    if (m_animMode == kAnimExit) return 1.0f - p;
    return 1.0f;
}

void UIPanelWidget::DrawAnim() {
    UIWidget* background = m_animBackground.empty() ? nullptr : FindChild(m_animBackground);
    if (background) {
        UISprite& sprite = background->GetSprite(0);
        const math::Vec2 position = sprite.GetPosition();
        const math::Vec2 size = sprite.GetDrawSize();
        const uint32_t colour = sprite.GetColor();
        const float alpha = static_cast<float>(colour >> 24) * AnimFade();
        // The background sprite is changed for this one draw and restored below. Only the top
        // colour byte fades: alpha 128 at a fade of 0.5 becomes 64, and the other three bytes
        // stay.
        sprite.SetPosition(m_renderOffset * -m_renderScale);
        sprite.SetDrawSize({m_renderScale, m_renderScale});
        sprite.SetColor((colour & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24));
        sprite.Draw();
        sprite.SetPosition(position);
        sprite.SetDrawSize(size);
        sprite.SetColor(colour);
    }
    m_anim->Render(m_renderOffset, m_renderScale);
}

}  // namespace ui
