// Cloning widgets and copying one widget's look onto another.

#include "engine/core/strings/format.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

namespace {
// Grows by one for each generated name and is shared by all widgets: the first clones are Clone_0,
// Clone_1, Clone_2.
int32_t g_cloneCounter = 0;
}  // namespace

// Copies neither name, parent, host nor children; Clone and CloneTree deal with those.
void UIWidget::CopyFieldsFrom(const UIWidget& source) {
    CopyKindFields(*this, source, CommonFields());  // the plain common fields; the rest below
    m_kind = source.m_kind;
    m_fontAnims = source.m_fontAnims;
    m_usesFontAnims = source.m_usesFontAnims;
    m_scripts = source.m_scripts;
    m_handlers = source.m_handlers;
    m_fileName = source.m_fileName;
    m_forcedHighlight = source.m_forcedHighlight;
    m_layoutPos = source.m_layoutPos;
    m_layoutSize = source.m_layoutSize;
    m_layoutFontScale = source.m_layoutFontScale;
    m_imageScale = source.m_imageScale;
    m_colour = source.m_colour;
    m_backLink = source.m_backLink;
    m_snapH = source.m_snapH;
    m_snapV = source.m_snapV;
    m_movedByMovers = source.m_movedByMovers;
    for (const std::string& name : source.m_tagOrder) {
        std::string value;
        if (source.GetTag(name, &value)) AddTag(name, value);
    }
    for (int32_t i = 0; i < kStateCount; ++i) {
        const UISprite& from = source.m_sprites[i];
        // A state without an image is skipped, so this widget keeps what it has there; CopyFrom
        // loads every state.
        if (from.GetName().empty()) continue;
        LoadStateSprite(i, from.GetName(), from.GetUV1(), from.GetUV2(), from.IsAdditive(), false);
        // The load above asks for no mask; one is built only where the source sprite has one.
        if (from.GetHitMask()) m_sprites[i].BuildHitMask();
    }
    if (!source.m_skinName.empty()) SetSkinElement(source.m_skinName);

    m_text.SetFont(source.m_text.GetFontName());
    m_text.SetHJust(source.m_text.GetHJust());
    m_text.SetVJust(source.m_text.GetVJust());
    m_text.SetPassword(source.m_text.IsPassword());
    m_text.SetMaxInput(source.m_text.GetMaxInput());
    m_pos = source.m_pos;
    // Flips travel as the sign of the size: {0.2, 0.1} with m_flipH set is passed as {-0.2, 0.1}.
    SetSize({source.m_flipH ? -source.m_size.x : source.m_size.x, source.m_flipV ? -source.m_size.y : source.m_size.y});
    SetRotation(source.m_rotation);
    m_text.SetText(source.m_text.GetSource());
    // Must follow SetSize, because it reads this widget's own m_size.
    m_text.SetRect(m_pos, m_size);
}

std::string UIWidget::NextCloneName() { return util::Format("Clone_%i", g_cloneCounter++); }

// The copy points at the same parent but is not put in its child list; the caller owns it.
UIWidget* UIWidget::Clone() {
    auto* clone = new UIWidget(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    return clone;
}

// Only the top clone keeps its generated name; descendants get their originals' names back, so
// lookups by name work inside the copy.
UIWidget* UIWidget::CloneTree() {
    UIWidget* clone = Clone();
    for (const auto& entry : m_children) {
        if (!entry.value) continue;
        UIWidget* child = entry.value->CloneTree();
        // Not yet in any list: the clone takes the original's name directly.
        child->m_parent = nullptr;
        child->RenameChild(entry.value->m_name);
        // Ownership passes to the clone only when AddChild accepts the child.
        if (!clone->AddChild(child)) delete child;
    }
    return clone;
}

// Takes over the look only: text, scripts, handlers and tags stay. Masks follow this widget's own
// m_useMask.
void UIWidget::CopyFrom(const UIWidget& source, bool recursive) {
    m_fontAnims = source.m_fontAnims;
    m_usesFontAnims = source.m_usesFontAnims;
    for (int32_t i = 0; i < kStateCount; ++i) {
        const UISprite& from = source.m_sprites[i];
        LoadStateSprite(i, from.GetName(), from.GetUV1(), from.GetUV2(), from.IsAdditive(), m_useMask);
    }
    SetScreenPos(source.m_pos);
    SetSize(source.m_size);
    m_uv1 = source.m_uv1;
    m_uv2 = source.m_uv2;
    SetRotation(source.m_rotation);
    m_imageScale = source.m_imageScale;
    m_text.SetFont(source.m_text.GetFontName());
    if (!recursive) return;
    for (const auto& entry : m_children) {
        if (!entry.value) continue;
        // Children pair up by name; one without a namesake in the source stays as it is, and none
        // are added. The cast is there because FindChild is not const.
        const UIWidget* match = const_cast<UIWidget&>(source).FindChild(entry.value->m_name);
        if (match && match != &source) entry.value->CopyFrom(*match, true);
    }
}

}  // namespace ui
