/*
 * Runs a slide show as a queue of layers. SetImages and the show timer in Tick both go through
 * ShowImage, which pushes a new layer at the back; Tick advances the fades and drops finished
 * layers from the front, and DrawLayers paints front to back so that the newest picture covers the
 * older ones.
 */
#include "engine/anim/widgets/ui_banner_widget.h"

#include "engine/anim/vfx/fade/vfx_fade.h"
#include "engine/core/script/scripthelper.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace ui {

// Defined here because the header only declares UISprite and vfx::Fade, and the unique_ptr members
// need the full types to delete them.
UIBannerWidget::Layer::Layer() = default;
UIBannerWidget::Layer::~Layer() = default;
UIBannerWidget::Layer::Layer(Layer&&) noexcept = default;
UIBannerWidget::Layer& UIBannerWidget::Layer::operator=(Layer&&) noexcept = default;

UIBannerWidget::UIBannerWidget(UIWidget* parent, const std::string& name) : UIOnTopEffect(parent, name) {
    m_kind = kKindBanner;
    m_showTime.Start(kShowSeconds);
}

UIBannerWidget::~UIBannerWidget() = default;

std::unique_ptr<vfx::Fade> UIBannerWidget::CreateFade(const std::string& keyword) {
    return vfx::Fade::CreateByName(keyword.empty() ? std::string(kRandomFade) : keyword, kFadeAcross, kFadeDown);
}

void UIBannerWidget::SetImages(const std::vector<Entry>& entries) {
    m_entries = entries;
    // With -1 no entry counts as shown, so ShowImage(0) is not skipped as a repeat.
    m_current = -1;
    ShowImage(0, true, "");
    if (m_entries.size() > 1) ShowImage(1, false, "");
}

int32_t UIBannerWidget::ShowImage(int32_t n, bool atOnce, const std::string& keyword) {
    if (m_entries.empty()) return -1;
    const auto count = static_cast<int32_t>(m_entries.size());
    // Adding count before the second modulo brings negative indices into range: with 3 entries, -1
    // gives 2 and 3 gives 0.
    n = ((n % count) + count) % count;
    if (n == m_current) return n;
    m_current = n;
    const Entry& entry = m_entries[static_cast<size_t>(n)];
    Layer layer;
    layer.sprite = std::make_unique<UISprite>();
    layer.sprite->SetImageUV(entry.image, m_uv1, m_uv2, false);
    layer.fadeTimer.Start(m_fadeTime);
    // A finished timer puts the fade at its end from the first draw.
    if (atOnce) layer.fadeTimer.Finish();
    layer.fade = CreateFade(!keyword.empty() ? keyword : entry.fade);
    m_layers.push_back(std::move(layer));
    m_showTime.Restart();
    return n;
}

bool UIBannerWidget::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    m_forceOnTop = script::ScriptHelper::GetTableBool(table, "ForceOnTop", false);
    const script::LuaRef images = script::ScriptHelper::GetSubTable(table, "Images");
    // Without an "Images" table the present entries stay as they are.
    if (images.IsTable()) {
        std::vector<Entry> entries;
        const int32_t count = script::ScriptHelper::GetLength(images);
        // Lua arrays count from 1; elements that are not strings are skipped.
        for (int32_t i = 1; i <= count; ++i) {
            const script::LuaRef name = script::ScriptHelper::GetTableElement(images, i);
            if (name.IsString()) entries.push_back({script::ScriptHelper::ToString(name, ""), kRandomFade});
        }
        SetImages(entries);
    }
    return true;
}

UIWidget* UIBannerWidget::Clone() {
    auto* clone = new UIBannerWidget(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    return clone;
}

bool UIBannerWidget::Tick(float dt) {
    UIWidget::Tick(dt);
    for (Layer& layer : m_layers) {
        if (!layer.fadeTimer.IsDone()) layer.fadeTimer.Advance(dt);
        layer.sprite->Tick(dt);
    }
    while (m_layers.size() > 2 && m_layers.front().fadeTimer.IsDone()) m_layers.pop_front();
    m_showTime.Advance(dt);
    if (m_showTime.IsDone()) {
        // Started here as well because ShowImage returns before its own restart when the entry
        // does not change, as with a single picture.
        m_showTime.Start(kShowSeconds);
        ShowImage(m_current + 1, false, "");
    }
    return true;
}

void UIBannerWidget::UnloadImages() {
    UIOnTopEffect::UnloadImages();
    // Only the images go; the layers keep their fades and timers, and ReloadImages loads each
    // picture again by its sprite's name.
    for (Layer& layer : m_layers) layer.sprite->UnloadImage();
}

void UIBannerWidget::ReloadImages() {
    UIOnTopEffect::ReloadImages();
    for (Layer& layer : m_layers)
        if (!layer.sprite->GetName().empty()) layer.sprite->SetImage(layer.sprite->GetName());
}

void UIBannerWidget::DrawLayers() {
    const math::Vec2 position = ToRenderSpace(m_pos);
    const math::Vec2 size = m_size * m_renderScale;
    for (Layer& layer : m_layers) {
        // A picture that did not load leaves its layer out rather than drawing a blank quad.
        if (!layer.sprite->GetImage() || !layer.fade) continue;
        layer.sprite->BindTexture();
        layer.fade->Render(layer.fadeTimer.GetProgress(), position, size, layer.sprite->GetUV1(),
                           layer.sprite->GetUV2());
    }
}

}  // namespace ui
