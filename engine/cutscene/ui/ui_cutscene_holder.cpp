/*
 * Finds a panel through the UI manager and turns its widgets into atlas pictures drawn by a
 * callback. SetPanel has to come before GetWidgetImage, which measures a child widget and either
 * takes another reference on a known entry or adds a new one. DrawWidget later renders the live
 * widget into its cell, puts it back and records the texture coordinates elements draw with. Page
 * release, the dirty mark and updates go to the single atlas instance, so they reach beyond one
 * holder.
 */
#include "engine/cutscene/ui/ui_cutscene_holder.h"

#include <algorithm>
#include <vector>

#include "engine/core/math/screen_metrics.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"

namespace cutscene {

namespace {

// Shared by all holders, so a caller that switches it off has to switch it on again for later
// panels.
bool g_hidePanelOnLoad = true;

}  // namespace

// ---- UIWidgetImage ---------------------------------------------------------------------------

UIWidgetImage::UIWidgetImage(const std::string& name, ui::UIWidget* widget, bool withChildren,
                             const Rectangle& rectangle)
    : AtlasEntry(name, &UIWidgetImage::DrawWidget, nullptr, widget, withChildren, rectangle) {}

// The constructor hands this to the atlas entry as its draw function; it works on the real widget,
// so each change made here is undone before returning.
void UIWidgetImage::DrawWidget(AtlasEntry& entry, void*) {
    auto& image = static_cast<UIWidgetImage&>(entry);
    ui::UIWidget* widget = image.GetWidget();
    if (!widget) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float x = static_cast<float>(image.GetX());
    const float y = static_cast<float>(image.GetY());
    const float w = static_cast<float>(image.GetWidth());
    const float h = static_cast<float>(image.GetHeight());

    // Page pixels are screen pixels while the page is the target: the widget is drawn at
    // the cell's place, alone unless its children belong to the picture. A hidden widget
    // leaves its cell empty, as it would leave its place on the screen.
    const math::Vec2 fromParent = widget->GetOffsetFromParent();
    // Cell pixels become screen fractions: x = 192 on a 1920 pixel wide screen gives 0.1. The
    // offset from the parent is read first because this call moves the widget.
    widget->SetScreenPos({x / screen.width, y / screen.height});
    std::vector<std::pair<ui::UIWidget*, bool>> children;
    if (!image.WithChildren()) {
        for (const auto& item : widget->GetChildList()) {
            if (!item.value) continue;
            // The earlier visibility is remembered per child, so one that was already hidden stays
            // hidden afterwards.
            children.emplace_back(item.value, item.value->IsVisible());
            item.value->SetVisible(false);
        }
    }
    widget->RenderAt({0.0f, 0.0f}, 1.0f, false);
    for (const auto& [child, visible] : children) child->SetVisible(visible);
    widget->SetPos(fromParent);

    const float page = static_cast<float>(graphics::AtlasCache::kPageSize);
    const float pad = static_cast<float>(graphics::AtlasCache::kPadding);
    image.m_uv0 = {x / page, y / page};
    // The padding is left out of the sampled area: a cell at x = 100 that is 53 wide, with 3
    // pixels of padding, ends at 150 / page size.
    image.m_uv1 = {(x + w - pad) / page, (y + h - pad) / page};
}

// ---- UICutsceneHolder ------------------------------------------------------------------------

bool UICutsceneHolder::GetHidePanelOnLoad() { return g_hidePanelOnLoad; }

void UICutsceneHolder::SetHidePanelOnLoad(bool on) { g_hidePanelOnLoad = on; }

void UICutsceneHolder::ReleasePages() { graphics::AtlasCache::Instance().ReleasePages(); }

void UICutsceneHolder::SetDirty() { graphics::AtlasCache::Instance().SetDirty(); }

void UICutsceneHolder::RenderPanel(const math::Vec2& origin, float scale) {
    if (!m_panel) return;
    // RenderAt needs the panel visible for this draw. It is left hidden afterwards, whatever its
    // state was before.
    m_panel->SetVisible(true);
    m_panel->RenderAt(origin, scale, false);
    m_panel->SetVisible(false);
}

void UICutsceneHolder::UpdateAtlas() { graphics::AtlasCache::Instance().Update(); }

void UICutsceneHolder::SetPanel(const std::string& fileName) {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    m_panelFile = fileName;
    // Panels already loaded are tried first, by file and then by name, so a second copy is added
    // only when neither lookup finds one.
    m_panel = manager.GetPanelByFile(fileName);
    if (!m_panel) m_panel = manager.GetPanel(fileName);
    if (!m_panel) m_panel = manager.AddPanelEx(fileName);
    if (m_panel && g_hidePanelOnLoad) m_panel->SetVisible(false);
}

void UICutsceneHolder::RefreshPanel() {
    if (m_panelFile.empty()) return;
    ui::UIManager& manager = ui::UIManager::GetInstance();
    ui::UIWidget* loaded = manager.GetPanelByFile(m_panelFile);
    if (!loaded) loaded = manager.GetPanel(m_panelFile);
    // Only the pointers are compared; m_panel is not dereferenced, since the UI manager may have
    // removed that panel.
    if (loaded && loaded == m_panel) return;
    SetPanel(m_panelFile);
}

void UICutsceneHolder::WidgetBounds(const ui::UIWidget& widget, bool withChildren, math::Vec2& min,
                                    math::Vec2& max) {
    // The widget's own rectangle is the starting area that GrowBounds then extends in place.
    min = widget.GetPos();
    max = widget.GetPos() + widget.GetSize();
    if (withChildren) widget.GrowBounds(min, max);
}

UIWidgetImage* UICutsceneHolder::GetWidgetImage(const std::string& widgetName, bool withChildren) {
    if (!m_panel) return nullptr;
    ui::UIWidget* widget = m_panel->FindChild(widgetName);
    if (!widget) return nullptr;
    graphics::AtlasCache& atlas = graphics::AtlasCache::Instance();
    // The panel's name keeps equally named widgets of different panels apart: "Icon" in "Hud"
    // becomes "IconHud".
    const std::string name = widget->GetName() + m_panel->GetName();
    math::Vec2 min, max;
    WidgetBounds(*widget, withChildren, min, max);
    const graphics::AtlasCache::AtlasEntry::Rectangle area{min.x, min.y, max.x, max.y};
    if (graphics::AtlasCache::AtlasEntry* known = atlas.AcquireEntry(name, withChildren)) {
        // A changed option re-packs the atlas: the picture's area follows it.
        known->SetRectangle(area);
        return static_cast<UIWidgetImage*>(known);
    }
    // Ownership passes to the atlas; the caller gets a plain pointer, valid while its reference is
    // held.
    return static_cast<UIWidgetImage*>(
        atlas.AddImage(std::make_unique<UIWidgetImage>(name, widget, withChildren, area)));
}

// The entry is released by name, so the name must still be the one it was added under. Null is
// ignored.
void UICutsceneHolder::ReleaseImage(UIWidgetImage* image) {
    if (image) graphics::AtlasCache::Instance().ReleaseImage(image->GetName(), false);
}

}  // namespace cutscene
