// The UI manager's panel side: loading panel files, the panel list, layers, layout and
// rescaling, language refreshes, and the per-frame tick and drawing.

#include "engine/ui/manager/ui_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/load_progress.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/state_holder.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/vfs/vfs.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/controls/control_kinds.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/fonts/ui_localization.h"
#include "engine/ui/manager/panel_layer.h"
#include "engine/ui/manager/version_replacer.h"
#include "engine/ui/manager/widget_factory.h"
#include "engine/ui/scroll/scroll_kinds.h"
#include "engine/ui/video/video_kinds.h"
#include "engine/ui/widgets/widget_kinds.h"
#include "engine/ui/text/ui_text.h"
#include "engine/ui/widget/widget.h"

namespace ui {

namespace {

// A file whose panel has this name, in any case, becomes the tips panel and never enters the panel
// list.
const char* const kTipsPanelName = "_TipsPanel";
// A place or size (screen fraction) that moves less than this is left alone.
constexpr float kPlaceEpsilon = 1e-6f;

struct SplitPath {
    std::string folder;  // empty, or ending without "/"
    std::string base;
    std::string extension;  // without the "."
};

// The dot is searched in the file name only, so a dot in a folder cuts nothing. "ui/menu.v2.lua"
// gives "ui", "menu.v2" and "lua"; a name without a dot gives an empty extension.
SplitPath Split(const std::string& path) {
    SplitPath split;
    const size_t slash = path.find_last_of("/\\");
    std::string name = path;
    if (slash != std::string::npos) {
        split.folder = path.substr(0, slash);
        name = path.substr(slash + 1);
    }
    const size_t dot = name.find_last_of('.');
    split.base = dot == std::string::npos ? name : name.substr(0, dot);
    if (dot != std::string::npos) split.extension = name.substr(dot + 1);
    return split;
}

// Puts the tag before the extension: "ui/menu.lua" with the tag "ios" gives "ui/menu_ios.lua". The
// folder is joined with "/" even when the path had a backslash.
std::string VariantPath(const SplitPath& split, const std::string& tag) {
    std::string path = split.folder.empty() ? "" : split.folder + "/";
    path += split.base + "_" + tag;
    if (!split.extension.empty()) path += "." + split.extension;
    return path;
}

// The design (aw x ah pixels) fitted whole into the screen (sw x sh) and centred: the
// letterbox every widget of a designed panel shares, so that pictures, buttons and text
// keep their places relative to each other on any screen shape.
struct DesignFit {
    float scale = 1.0f;  // screen pixels per design pixel
    math::Vec2 offset;   // where the design's corner lands, in screen fractions
    math::Vec2 factor;   // a design fraction times this is a screen fraction
};

// The smaller ratio wins, so that both sides fit. A 1024 x 768 design on 1920 x 1080 has ratios
// 1.875 and 1.40625; the scale 1.40625 makes it 1440 pixels wide, so factor is (0.75, 1) and
// offset (0.125, 0). All four sizes must be above zero, which ScalePanelToScreen checks first.
DesignFit FitDesign(float aw, float ah, float sw, float sh) {
    DesignFit fit;
    fit.scale = std::min(sw / aw, sh / ah);
    fit.factor = {aw * fit.scale / sw, ah * fit.scale / sh};
    fit.offset = {(1.0f - fit.factor.x) / 2.0f, (1.0f - fit.factor.y) / 2.0f};
    return fit;
}

// A rectangle in screen fractions laid out for the design, moved into its letterbox.
// False when it stays where it was (a screen of the design's shape).
bool RescaleRect(const DesignFit& fit, math::Vec2& pos, math::Vec2& size) {
    // With factor 0.75 and offset 0.125, a left edge at 0 moves to 0.125, while a point at 0.5
    // stays at 0.5.
    const math::Vec2 newPos{fit.offset.x + pos.x * fit.factor.x, fit.offset.y + pos.y * fit.factor.y};
    const math::Vec2 newSize{size.x * fit.factor.x, size.y * fit.factor.y};
    if (std::fabs(newSize.x - size.x) < kPlaceEpsilon && std::fabs(newSize.y - size.y) < kPlaceEpsilon &&
        std::fabs(newPos.x - pos.x) < kPlaceEpsilon && std::fabs(newPos.y - pos.y) < kPlaceEpsilon) {
        return false;
    }
    pos = newPos;
    size = newSize;
    return true;
}

bool DeviceReady() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    return graphics && graphics->IsDeviceReady();
}

// New widgets take the current host. While a manager builds widgets of its own it is that
// host, whichever manager was made last: a panel's widgets then ask the manager that holds
// them for the pointer and tell it when they go, even when another manager has come and
// gone meanwhile. The host before is the current one again afterwards.
class HostWhileBuilding {
public:
    // The previous host is read in the initializer, before the body replaces it. Objects of this
    // class may nest, as each one puts back the host it found.
    explicit HostWhileBuilding(WidgetHost& host) : m_previous(&WidgetHost::Current()) { WidgetHost::SetCurrent(&host); }
    ~HostWhileBuilding() { WidgetHost::SetCurrent(m_previous); }
    HostWhileBuilding(const HostWhileBuilding&) = delete;
    HostWhileBuilding& operator=(const HostWhileBuilding&) = delete;

private:
    WidgetHost* m_previous;
};

}  // namespace

UIManager& UIManager::GetInstance() {
    // Held by a static pointer, so the destructor does not run at program exit.
    static UIManager* manager = new UIManager();
    return *manager;
}

UIManager::UIManager() {
    // The value widgets (progress bar, slider, check box) join the widget factory once.
    static const bool controlsRegistered = (RegisterControlKinds(), true);
    (void)controlsRegistered;
    // The static flags make each registration happen once per process, however many managers are
    // constructed.
    [[maybe_unused]] static const bool scrollRegistered = (RegisterScrollKinds(), true);
    [[maybe_unused]] static const bool handlesRegistered = (RegisterHandleAndTextKinds(), true);
    [[maybe_unused]] static const bool videoRegistered = (RegisterVideoKinds(), true);
    SetDefaultFont("SmallFont");
    // The manager made last becomes the current host; HostWhileBuilding corrects this while an
    // older manager builds widgets.
    WidgetHost::SetCurrent(this);
}

UIManager::~UIManager() {
    // Raised before any panel is deleted, so that it already holds while the widgets are being
    // destroyed.
    m_destroying = true;
    RemoveAllPanels();
    // A manager made later may have become the current host; it must stay so when this one goes.
    if (&WidgetHost::Current() == this) WidgetHost::SetCurrent(nullptr);
}

// ---- Panel files ----

void UIManager::AddPlatformTag(const std::string& tag) {
    if (!tag.empty()) m_platformTags.push_back(tag);
}

// Tags are tried in the order they were added and the first existing variant wins. When none
// exists, path is left unchanged.
bool UIManager::ResolvePlatformFile(std::string& path) const {
    const SplitPath split = Split(path);
    for (const std::string& tag : m_platformTags) {
        const std::string variant = VariantPath(split, tag);
        if (vfs::VFS::Instance().FileExists(variant)) {
            path = variant;
            return true;
        }
    }
    return false;
}

bool UIManager::IsInvalidPanel(const std::string& fileName) const { return m_invalidPanels.Find(fileName) != nullptr; }

void UIManager::MarkInvalid(const std::string& fileName) {
    // Keyed by the name as the caller gave it, which is what AddPanelEx looks up. The check keeps
    // a repeated failure from allocating a second record.
    if (IsInvalidPanel(fileName)) return;
    m_invalidPanels.Add(fileName, new InvalidPanel{fileName});
}

UIWidget* UIManager::AddPanelEx(const std::string& fileName) {
    if (fileName.empty()) {
        LOG_ERROR << "Unable to load empty UI file!";
        return nullptr;
    }
    // A file that failed once is not tried again, so repeated requests neither read it nor log the
    // error anew.
    if (IsInvalidPanel(fileName)) return nullptr;
    return LoadPanelFile(fileName);
}

// Prefers a platform variant and falls back to the plain file, then builds the widget tree from
// the "Panel" table. A null result does not always mean failure: the tips panel is kept apart and
// also returns null, without being marked invalid.
UIWidget* UIManager::LoadPanelFile(const std::string& fileName) {
    const HostWhileBuilding host(*this);
    script::StateHolder holder;
    // Panel files are stored in lower case; the existence tests below look on disk as
    // asked, so the request is corrected (and the correction logged) first.
    const std::string request = vfs::VFS::CorrectRequest(fileName);
    std::string path = request;
    std::string variantName;
    if (ResolvePlatformFile(path) && holder.Load(path)) {
        LOG_COMMENT << "Loaded OS or platform-specific panel for " << fileName;
        // A variant goes by the requested base name, whatever its table says: "Menu.lua" loaded
        // from "menu_ios.lua" becomes the panel "Menu", so callers find it by one name on all
        // platforms.
        variantName = Split(fileName).base;
    } else {
        // ResolvePlatformFile may have changed path to a variant that then failed to load, so the
        // plain request is restored.
        path = request;
        if (!vfs::VFS::Instance().FileExists(path) || !holder.Load(path)) {
            LOG_ERROR << "Unable to load UI panel " << fileName << "!";
            MarkInvalid(fileName);
            return nullptr;
        }
    }

    int32_t assetWidth = 0, assetHeight = 0;
    // The "System" table is optional. Without it the asset sizes stay 0 and FinishPanel skips the
    // rescaling.
    script::LuaRef system = holder.GetTable("System");
    if (system.IsTable()) {
        assetWidth = script::ScriptHelper::GetTableInt(system, "AssetWidth", 0);
        assetHeight = script::ScriptHelper::GetTableInt(system, "AssetHeight", 0);
    }
    script::LuaRef table = holder.GetTable("Panel");
    if (!table.IsTable()) {
        LOG_ERROR << "Unable to load UI panel " << fileName << "!";
        MarkInvalid(fileName);
        return nullptr;
    }

    const std::string tableName = script::ScriptHelper::GetTableString(table, "Name", "");
    if (util::ToLower(tableName) == util::ToLower(kTipsPanelName)) {
        // Cleared before the old tips panel is replaced, so that it cannot outlive a widget of
        // that panel. The new panel is built first; the reset then destroys the old one.
        m_tipWidget = nullptr;
        m_tipsPanel.reset(CreateWidgetFromTable(nullptr, table));
        if (m_tipsPanel) {
            m_tipsPanel->SetFileName(path);
            LOG_LOAD << "TIPS panel loaded from file " << fileName;
            for (const auto& entry : m_tipsPanel->GetChildList())
                if (entry.value) entry.value->SetVisible(false);
        }
        return nullptr;
    }

    const std::string panelName = variantName.empty() ? tableName : variantName;
    // Loading a panel whose name is already listed returns the existing one and builds nothing, so
    // names stay unique here. A nameless panel skips this test.
    if (UIWidget* loaded = panelName.empty() ? nullptr : GetPanel(panelName)) return loaded;

    UIWidget* panel = CreateWidgetFromTable(nullptr, table);
    if (!panel) {
        LOG_ERROR << "Unable to load UI panel " << fileName << "!";
        MarkInvalid(fileName);
        return nullptr;
    }
    if (!variantName.empty() && panel->GetName() != variantName) panel->RenameChild(variantName);
    FinishPanel(panel, path, assetWidth, assetHeight);
    return panel;
}

// The order matters: the panel is listed and linked first, rescaled from its design size before it
// is laid out, and handed to the hook last, so the hook gets a panel that is ready for use.
void UIManager::FinishPanel(UIWidget* panel, const std::string& fileName, int32_t assetWidth, int32_t assetHeight) {
    AddPanelWidget(panel);
    panel->LinkAfterLoad();
    LOG_LOAD << "UI panel " << panel->GetName() << " loaded from file " << fileName;
    panel->SetFileName(fileName);
    if (assetWidth != 0 && assetHeight != 0) ScalePanelToScreen(panel, assetWidth, assetHeight);
    LayoutPanel(panel, true);
    if (m_useVersionTags) UIVersionReplacer::GetInstance().ProcessUIPanel(panel);
    if (m_panelHook) m_panelHook(*panel);
}

// ---- Panel list ----

void UIManager::AddPanelWidget(UIWidget* panel) {
    // The end of the list is the top: Render draws from front to back of the list, so a new panel
    // covers the older ones. Null and panels already listed are ignored.
    if (!panel || IsPanel(panel)) return;
    m_panels.push_back(panel);
}

// With destroy false the caller becomes the owner. A panel that is not listed is not deleted, even
// with destroy true. The entry is erased before the delete, so IsPanel is already false while the
// destructor runs.
bool UIManager::RemovePanel(UIWidget* panel, bool destroy) {
    auto found = std::find(m_panels.begin(), m_panels.end(), panel);
    if (found == m_panels.end()) return false;
    m_panels.erase(found);
    if (destroy) delete panel;
    return true;
}

void UIManager::RemoveAllPanels() {
    std::vector<UIWidget*> panels;
    // The list is emptied first, so a destructor that calls back into the manager finds no
    // half-deleted panels and cannot disturb this loop.
    panels.swap(m_panels);
    for (UIWidget* panel : panels) delete panel;
    m_tipWidget = nullptr;
    m_tipsPanel.reset();
}

void UIManager::HideAllPanels() {
    for (UIWidget* panel : m_panels) panel->SetVisible(false);
}

UIWidget* UIManager::GetPanel(const std::string& name) const {
    const std::string lower = util::ToLower(name);
    for (UIWidget* panel : m_panels)
        if (util::ToLower(panel->GetName()) == lower) return panel;
    return nullptr;
}

// Compares with the path the panel was really loaded from, so one loaded from a platform variant
// is found under the variant's path and not under the plain one.
UIWidget* UIManager::GetPanelByFile(const std::string& fileName) const {
    const std::string lower = util::ToLower(fileName);
    for (UIWidget* panel : m_panels)
        if (util::ToLower(panel->GetFileName()) == lower) return panel;
    return nullptr;
}

bool UIManager::IsPanel(const UIWidget* widget) const {
    return widget && std::find(m_panels.begin(), m_panels.end(), widget) != m_panels.end();
}

// Gives 0 for an unlisted panel as well as for the bottom one, so callers must test IsPanel first,
// as MovePanelBelow and SortPanelByLayer do.
int32_t UIManager::GetPanelIndex(const UIWidget* panel) const {
    auto found = std::find(m_panels.begin(), m_panels.end(), panel);
    return found == m_panels.end() ? 0 : static_cast<int32_t>(found - m_panels.begin());
}

// Searches from the end of the list, the top. When nothing matches, index is left untouched.
UIWidget* UIManager::GetTopPanel(bool visibleOnly, int32_t* index) const {
    for (size_t i = m_panels.size(); i-- > 0;) {
        if (visibleOnly && !m_panels[i]->IsVisible()) continue;
        if (index) *index = static_cast<int32_t>(i);
        return m_panels[i];
    }
    return nullptr;
}

// Appends from bottom to top and does not clear the list first.
void UIManager::GetVisiblePanels(std::vector<UIWidget*>& list) const {
    for (UIWidget* panel : m_panels)
        if (panel->IsVisible()) list.push_back(panel);
}

void UIManager::MovePanelBelow(UIWidget* panel, UIWidget* other) {
    if (!IsPanel(panel) || !IsPanel(other) || panel == other) return;
    const int32_t at = GetPanelIndex(panel);
    if (at + 1 == GetPanelIndex(other)) return;
    m_panels.erase(m_panels.begin() + at);
    // The index of other is looked up after the erase, which may have shifted it. Moving A below C
    // in A, B, C leaves B, C with C at 1, and the insert gives B, A, C.
    m_panels.insert(m_panels.begin() + GetPanelIndex(other), panel);
}

// Takes the panel out and puts it back under the first visible listed panel of a higher layer.
// With visible layers 0, 1, 4 a panel of layer 1 goes between 1 and 4, above its equal. Hidden and
// unlisted panels do not decide the place. An unlisted panel, or one with no higher layer above
// it, goes to the top.
void UIManager::SortPanelByLayer(UIWidget* panel) {
    if (!IsPanel(panel)) return;
    UIPanelLayer& layers = m_layerTable ? *m_layerTable : UIPanelLayer::Instance();
    const int32_t layer = layers.GetLayer(panel->GetName());
    m_panels.erase(m_panels.begin() + GetPanelIndex(panel));
    if (layer != UIPanelLayer::kNotListed) {
        for (size_t i = 0; i < m_panels.size(); ++i) {
            UIWidget* other = m_panels[i];
            const int32_t otherLayer = layers.GetLayer(other->GetName());
            if (other->IsVisible() && otherLayer != UIPanelLayer::kNotListed && otherLayer > layer) {
                m_panels.insert(m_panels.begin() + static_cast<std::ptrdiff_t>(i), panel);
                return;
            }
        }
    }
    m_panels.push_back(panel);
}

// ---- Layout ----

void UIManager::GetScreenRect(math::Vec2& min, math::Vec2& max) const {
    min = m_screenMin;
    max = m_screenMax;
}

// A panel with a parent is laid out inside the parent's present rectangle, so the parent has to be
// placed beforehand. Floating panels and those without a parent use the screen rectangle.
void UIManager::LayoutOne(UIWidget* panel) {
    math::Vec2 min = m_screenMin, max = m_screenMax;
    if (UIWidget* parent = panel->GetParent(); parent && !panel->IsFloating()) {
        min = parent->GetPos();
        max = parent->GetPos() + parent->GetSize();
    }
    panel->Layout(min, max, true, {0.0f, 0.0f});
}

// A null panel means all of them. Only that case can be deferred: with now false it sets a flag
// that Tick acts on, and nobody is notified yet. For a single panel now has no effect.
void UIManager::LayoutPanel(UIWidget* panel, bool now) {
    if (!panel) {
        if (!now) {
            m_layoutRequested = true;
            return;
        }
        // Cleared before the pass, so a request raised during it survives until the next tick.
        m_layoutRequested = false;
        for (UIWidget* each : m_panels) LayoutOne(each);
    } else {
        LayoutOne(panel);
    }
    m_layoutNotify.Fire(this);
}

void UIManager::ScalePanelToScreen(UIWidget* panel, int32_t assetWidth, int32_t assetHeight) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float aw = static_cast<float>(assetWidth), ah = static_cast<float>(assetHeight);
    const bool layoutGiven = m_layoutWidth > 0 && m_layoutHeight > 0;
    const float sw = layoutGiven ? static_cast<float>(m_layoutWidth) : screen.width;
    const float sh = layoutGiven ? static_cast<float>(m_layoutHeight) : screen.height;
    if (!panel || assetWidth <= 0 || assetHeight <= 0 || sw <= 0.0f || sh <= 0.0f) return;
    const DesignFit fit = FitDesign(aw, ah, sw, sh);
    // A knob's picture was measured against the renderer's screen, which differs from the
    // layout size while a scaled game loads.
    const float pictureScale = fit.scale * screen.width / sw;
    if (aw == sw && ah == sh && pictureScale == 1.0f) return;
    std::vector<UIWidget*> widgets;
    const math::Vec2& at = panel->GetPos();
    const math::Vec2& extent = panel->GetSize();
    // Exact comparison is meant for a panel given as the whole screen. Without a background
    // picture it keeps covering the screen and only its children move into the letterbox; with one
    // it is fitted like them.
    const bool fullScreen = at.x == 0.0f && at.y == 0.0f && extent.x == 1.0f && extent.y == 1.0f;
    if (!(fullScreen && !panel->HasStateImage(0))) widgets.push_back(panel);
    panel->GetChildren(widgets, true);

    // Moving a parent moves its children: every place is read before any is set, and the
    // parents (listed first) are placed before their children.
    std::vector<std::pair<math::Vec2, math::Vec2>> rects;
    rects.reserve(widgets.size());
    for (UIWidget* widget : widgets) rects.emplace_back(widget->GetPos(), widget->GetSize());
    for (size_t i = 0; i < widgets.size(); ++i) {
        UIWidget* widget = widgets[i];
        math::Vec2 pos = rects[i].first;
        math::Vec2 size = rects[i].second;
        const bool changed = RescaleRect(fit, pos, size);
        if (changed) {
            widget->SetScreenPos(pos);
            widget->SetSize(size);
        }
        // Fonts follow the scale even when the rectangle does not change. A 960 x 540 design on
        // 1920 x 1080 keeps all its fractions, yet its text must double, so StoreLayout below also
        // runs for that case.
        if (fit.scale != 1.0f) widget->SetFontScale(widget->GetTextBlock().GetFontScale() * fit.scale);
        if (auto* slider = dynamic_cast<UISliderBase*>(widget); slider && pictureScale != 1.0f)
            slider->ScaleButton(pictureScale);
        if (changed || fit.scale != 1.0f) widget->StoreLayout();
    }
}

// ---- Language ----

void UIManager::AddExtraText(UIText* text) {
    // The list holds plain pointers and does not own the texts. Each one must be removed before it
    // is destroyed, because the refresh methods use every entry. A text is listed once at most.
    if (text && std::find(m_extraTexts.begin(), m_extraTexts.end(), text) == m_extraTexts.end())
        m_extraTexts.push_back(text);
}

void UIManager::RemoveExtraText(UIText* text) {
    m_extraTexts.erase(std::remove(m_extraTexts.begin(), m_extraTexts.end(), text), m_extraTexts.end());
}

void UIManager::RefreshText() {
    for (UIWidget* panel : m_panels) panel->RefreshText();
    for (UIText* text : m_extraTexts) text->Refresh();
    if (m_tipsPanel) m_tipsPanel->RefreshText();
}

void UIManager::RefreshFonts() {
    for (UIWidget* panel : m_panels) panel->RefreshFont();
    for (UIText* text : m_extraTexts) text->SetFont(text->GetFontName());
    if (m_tipsPanel) m_tipsPanel->RefreshFont();
}

void UIManager::ReloadLocalizedMedia() {
    for (UIWidget* panel : m_panels) panel->ReloadLocalizedImages();
    if (m_tipsPanel) m_tipsPanel->ReloadLocalizedImages();
    if (!m_language.empty()) UILocalization::Instance().ApplyAll(m_language);
}

void UIManager::LinkLanguageFont(UIWidget& widget) { UILocalization::Instance().Link(widget); }

void UIManager::UnlinkLanguageFont(UIWidget& widget) { UILocalization::Instance().Unlink(widget); }

// ---- Hooks ----

void UIManager::SetLoadingHook(LoadingHook hook, void* user) {
    m_loadingHook = hook;
    script::LoadProgress::SetCallback(hook, user);
}

bool UIManager::ExecuteScript(const std::string& line) { return m_scriptRunner ? m_scriptRunner(line) : false; }

UIWidget* UIManager::CreateWidget(const script::LuaRef& table, UIWidget* parent) {
    const HostWhileBuilding host(*this);
    return CreateWidgetFromTable(parent, table);
}

// ---- Frame ----

void UIManager::UpdateFocus() {
    // Focus is dropped when its widget, or a parent of it, is hidden or inactive. A new one is
    // then sought from the top panel down; a valid focus is left alone.
    UIWidget* focus = GetFocusWidget();
    if (focus && (!focus->IsActiveInTree() || !focus->IsVisibleInTree())) {
        WidgetHost::SetFocusWidget(nullptr);
        focus = nullptr;
    }
    if (focus) return;
    // Depth first, each widget before its children, the children from the last.
    std::function<UIWidget*(UIWidget*)> search = [&](UIWidget* widget) -> UIWidget* {
        // A hidden or inactive widget ends the search for its whole subtree. Only a widget that
        // names a next one can be chosen.
        if (!widget->IsActive() || !widget->IsVisible()) return nullptr;
        if (!widget->GetNext().empty()) return widget;
        const auto& children = widget->GetChildList();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (it->value)
                if (UIWidget* found = search(it->value)) return found;
        return nullptr;
    };
    for (size_t i = m_panels.size(); i-- > 0;) {
        if (UIWidget* found = search(m_panels[i])) {
            WidgetHost::SetFocusWidget(found);
            return;
        }
    }
}

// Goes from the top panel down. Once a panel reports true, all panels below it are told they are
// blocked. The flag is cleared last, so a request made during the pass is dropped with it.
void UIManager::ApplyMouseRefresh() {
    bool blocked = false;
    for (size_t i = m_panels.size(); i-- > 0;)
        if (m_panels[i]->RefreshMouseState(blocked)) blocked = true;
    m_mouseRefresh = false;
}

void UIManager::Tick(float dt) {
    // Until the device is ready the request stays pending, since only LayoutPanel clears it.
    if (m_layoutRequested && DeviceReady()) LayoutPanel(nullptr, true);
    UpdateFocus();
    // A panel's tick may remove panels: tick a copy of the list.
    const std::vector<UIWidget*> panels(m_panels.rbegin(), m_panels.rend());
    for (UIWidget* panel : panels)
        if (IsPanel(panel)) panel->Tick(dt);
    TickTooltip(dt);
    // After the panels and the tooltip, so a refresh they ask for takes effect in the same frame.
    if (m_mouseRefresh) ApplyMouseRefresh();
}

void UIManager::Render(const math::Vec2& offset, float scale) {
    if (!m_enabled) return;
    ResetDrawnWidgets();
    // Runs over the live list, unlike Tick, so drawing must not add or remove panels.
    for (UIWidget* panel : m_panels) {
        if (!panel->IsVisible()) continue;
        panel->RenderAt(offset, scale, false);
        panel->RenderOverlay();
    }
    if (m_tipsPanel) {
        m_tipsPanel->RenderAt(offset, scale, false);
        m_tipsPanel->RenderOverlay();
    }
    // Drawn last to lie above the panels and the tips; UIPanelWidget::Render passes over a dragged
    // panel unless forced.
    if (UIWidget* dragged = GetDragWidget()) dragged->RenderAt(offset, scale, true);
}

}  // namespace ui
