/*
 * Builds a simple panel from code: CreatePanel makes or adopts the panel, the Add methods put
 * entries on it, and Build sizes it round them and shows it. Once attached, widgets belong to the
 * widget tree; m_panel and m_entries merely point to them. A subscription to the host's destroy
 * notice drops entries as they go and forgets everything when the panel goes. The virtual getters
 * supply sizes, images and font, so a derived panel changes the look without touching the building
 * steps.
 */
#include "engine/ui/code/ui_code_panel.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/manager/ui_manager.h"

namespace ui {

namespace {

// A current host that is not a UIManager falls back to the global one. The constructor makes this
// choice once.
UIManager& CurrentManager() {
    if (auto* manager = dynamic_cast<UIManager*>(&WidgetHost::Current())) return *manager;
    return UIManager::GetInstance();
}

}  // namespace

UICodePanel::UICodePanel() : m_manager(CurrentManager()) {}

UICodePanel::~UICodePanel() {
    ReleaseEntries();
    // Kept aside because WatchPanel clears m_panel. WatchPanel also unsubscribes, so removing the
    // panel cannot call back into an object that is being destroyed.
    UIWidget* panel = m_panel;
    WatchPanel(nullptr);
    if (panel && m_removeOnDestruction) m_manager.RemovePanel(panel, true);
}

// ---- Virtual defaults ----

math::Vec2 UICodePanel::GetGridPosition(int column, int row) const { return GetCellPosition(column, row); }
math::Vec2 UICodePanel::Pixels(float width, float height) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // Turns pixels into fractions of the screen: 200 by 15 on a screen of 800 by 600 is 0.25 by
    // 0.025.
    return {width * screen.invWidth, height * screen.invHeight};
}

math::Vec2 UICodePanel::GetDefaultSize() const { return Pixels(200.0f, 15.0f); }
math::Vec2 UICodePanel::GetMargin() const { return Pixels(5.0f, 2.0f); }

// A margin comes before the first cell and after each one. On a screen 800 pixels wide the
// defaults are a cell of 0.25 and a margin of 0.00625, so column 1 starts at 0.00625 + 0.25625 =
// 0.2625.
math::Vec2 UICodePanel::GetCellPosition(int column, int row) const {
    const math::Vec2 cell = GetDefaultSize();
    const math::Vec2 margin = GetMargin();
    return {margin.x + (cell.x + margin.x) * static_cast<float>(column),
            margin.y + (cell.y + margin.y) * static_cast<float>(row)};
}

std::string UICodePanel::GetPanelImage() const { return "framework/panel_bg.png"; }
std::string UICodePanel::GetLabelImage() const { return ""; }
std::string UICodePanel::GetEntryImage() const { return "framework/entry.png"; }
std::string UICodePanel::GetButtonOffImage() const { return "framework/button_off.png"; }
std::string UICodePanel::GetButtonOverImage() const { return "framework/button_over.png"; }
std::string UICodePanel::GetButtonClickImage() const { return "framework/button_click.png"; }
std::string UICodePanel::GetAltButtonOffImage() const { return "framework/button_off.png"; }
std::string UICodePanel::GetAltButtonOverImage() const { return "framework/button_over.png"; }
std::string UICodePanel::GetCheckedImage() const { return "framework/checked.png"; }
std::string UICodePanel::GetUncheckedImage() const { return "framework/unchecked.png"; }
std::string UICodePanel::GetSliderImage() const { return "framework/entry.png"; }
std::string UICodePanel::GetSliderIconImage() const { return "framework/light.png"; }
std::string UICodePanel::GetFontName() const { return "default"; }
std::string UICodePanel::GetAltEntryImage() const { return "framework/entry.png"; }
std::string UICodePanel::GetHJust() const { return "center"; }
std::string UICodePanel::GetVJust() const { return "center"; }
std::string UICodePanel::GetPanelName() const { return "unknown_panel"; }

// ---- Building ----

UIWidget* UICodePanel::CreatePanel(const std::string& name, const math::Vec2& position, UIWidget* parent) {
    const std::vector<UIWidget*>& panels = m_manager.GetPanels();
    // Searches from the last panel back. A widget found under the name is adopted as it is: it is
    // moved to the position, and the parent argument is not used.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        UIWidget* found = (*it)->FindChild(name);
        if (!found) continue;
        LOG_WARNING << "Panel already exists!";
        WatchPanel(found);
        found->SetPos(position);
        return found;
    }
    auto* panel = new UIWidget(parent, name);
    if (!parent) {
        m_manager.AddPanelWidget(panel);
    } else if (!parent->AddChild(panel)) {
        LOG_ERROR << "Code panel " << name << " cannot be added to " << parent->GetName()
                  << ": it holds a widget of that name";
        // The parent refused it, so it is still owned here; m_panel stays as it was.
        delete panel;
        return nullptr;
    }
    // The size is provisional; Build replaces it with one that fits the entries.
    panel->Create(name, position, {1.0f, 1.0f});
    panel->SetStateImage(0, GetPanelImage());
    WatchPanel(panel);
    return panel;
}

UIWidget* UICodePanel::AddLabel(const std::string& name, const std::string& text, const math::Vec2& position,
                                const math::Vec2& size) {
    if (!m_panel) return nullptr;
    // An existing widget comes back untouched: the text, place and size of this call are ignored
    // and m_entries does not change. The same holds for text entries and buttons, which also keep
    // their old callback.
    if (UIWidget* existing = FindEntry(name)) return existing;
    UIWidget* label = Attach(new UIWidget(m_panel, name), position, ResolveSize(size));
    if (!label) return nullptr;
    DressText(*label, false);
    label->SetText(text);
    label->SetStateImage(0, GetLabelImage());
    return label;
}

UIWidget* UICodePanel::AddTextEntry(const std::string& name, const math::Vec2& position, const math::Vec2& size,
                                    void* userData, Callback callback) {
    if (!m_panel) return nullptr;
    if (UIWidget* existing = FindEntry(name)) return existing;
    UIWidget* entry = Attach(new UIWidget(m_panel, name), position, ResolveSize(size));
    if (!entry) return nullptr;
    DressText(*entry, true);
    entry->SetStateImage(0, GetEntryImage());
    entry->SetEventHandler(kEventTextEnter, {callback, userData});
    return entry;
}

UIWidget* UICodePanel::AddButton(const std::string& name, const std::string& text, const math::Vec2& position,
                                 const math::Vec2& size, void* userData, Callback callback) {
    if (!m_panel) return nullptr;
    if (UIWidget* existing = FindEntry(name)) return existing;
    UIWidget* button = Attach(new UIWidget(m_panel, name), position, ResolveSize(size));
    if (!button) return nullptr;
    DressText(*button, false);
    button->SetText(text);
    button->SetStateImage(0, GetButtonOffImage());
    button->SetStateImage(1, GetButtonOverImage());
    button->SetStateImage(2, GetButtonClickImage());
    button->SetEventHandler(kEventLmbRelease, {callback, userData});
    return button;
}

UICheckBox* UICodePanel::AddCheckBox(const std::string& name, const math::Vec2& position, void* userData,
                                     Callback callback, bool checked) {
    if (!m_panel) return nullptr;
    UIWidget* existing = FindEntry(name);
    // The kind is checked because the cast is not. A widget of another kind is not returned; the
    // code goes on to Attach, which gives null if the panel refuses the name.
    if (existing && existing->GetKind() == kKindCheckBox) return static_cast<UICheckBox*>(existing);
    auto* box = static_cast<UICheckBox*>(Attach(new UICheckBox(m_panel, name), position, {0.0f, 0.0f}));
    if (!box) return nullptr;
    box->SetSpriteImage(UICheckBox::kCheckedSprite, GetCheckedImage());
    box->SetSpriteImage(UICheckBox::kUncheckedSprite, GetUncheckedImage());
    // The box is as large as its picture shows at scale 1.
    const UISprite& checkedSprite = box->GetSprite(UICheckBox::kCheckedSprite);
    const UISprite& shown = checkedSprite.GetImage() ? checkedSprite : box->GetSprite(UICheckBox::kUncheckedSprite);
    math::Vec2 size{0.0f, 0.0f};
    shown.GetSize(size, 1.0f);
    box->SetSize(size);
    box->SetEventHandler(kEventLmbRelease, {callback, userData});
    box->SetChecked(checked);
    return box;
}

UISlider* UICodePanel::AddSlider(const std::string& name, const math::Vec2& position, const math::Vec2& size,
                                 void* userData, Callback callback) {
    if (!m_panel) return nullptr;
    UIWidget* existing = FindEntry(name);
    if (existing && existing->GetKind() == kKindSlider) return static_cast<UISlider*>(existing);
    return static_cast<UISlider*>(AddSliderOfKind(new UISlider(m_panel, name), position, size, userData, callback));
}

UIVerSlider* UICodePanel::AddVerSlider(const std::string& name, const math::Vec2& position, const math::Vec2& size,
                                       void* userData, Callback callback) {
    if (!m_panel) return nullptr;
    UIWidget* existing = FindEntry(name);
    if (existing && existing->GetKind() == kKindVerSlider) return static_cast<UIVerSlider*>(existing);
    return static_cast<UIVerSlider*>(
        AddSliderOfKind(new UIVerSlider(m_panel, name), position, size, userData, callback));
}

// Takes over the slider: Attach deletes it when the panel refuses it. Pass only classes derived
// from UISliderBase, as the cast below is unchecked.
UIWidget* UICodePanel::AddSliderOfKind(UIWidget* slider, const math::Vec2& position, const math::Vec2& size,
                                       void* userData, Callback callback) {
    if (!Attach(slider, position, ResolveSize(size))) return nullptr;
    slider->SetStateImage(0, GetSliderImage());
    static_cast<UISliderBase*>(slider)->SetIcon(GetSliderIconImage());
    slider->SetEventHandler(kEventSliderChange, {callback, userData});
    return slider;
}

void UICodePanel::Build(bool centre) {
    if (!m_panel) return;
    const math::Vec2 origin = m_panel->GetPos();
    // Starts from one cell with its margins, so a panel without entries still gets a size.
    math::Vec2 corner = origin + GetCellPosition(1, 1);
    for (const UIWidget* entry : m_entries) {
        const math::Vec2 entryCorner = entry->GetPos() + entry->GetSize();
        corner = {std::max(corner.x, entryCorner.x), std::max(corner.y, entryCorner.y)};
    }
    // An origin of 0.1, 0.1 and a farthest corner of 0.5, 0.3 give a size of 0.4 by 0.2; centred,
    // the panel goes to 0.3, 0.4.
    const math::Vec2 size = corner - origin;
    m_panel->SetSize(size);
    if (centre) m_panel->SetPos({(1.0f - size.x) / 2.0f, (1.0f - size.y) / 2.0f});
    m_panel->SetVisible(true);
}

bool UICodePanel::IsVisible() const { return m_panel && m_panel->IsVisible(); }

// ---- Helpers ----

math::Vec2 UICodePanel::ResolveSize(const math::Vec2& size) const {
    // One negative component is enough to take the default for both, so -1 by 0.1 gives
    // GetDefaultSize; zero is kept.
    return size.x < 0.0f || size.y < 0.0f ? GetDefaultSize() : size;
}

UIWidget* UICodePanel::FindEntry(const std::string& name) const {
    // Asks the children and not the panel, so the panel itself is not a possible answer. Callers
    // must have checked m_panel.
    for (const auto& child : m_panel->GetChildList())
        if (child.value)
            if (UIWidget* found = child.value->FindChild(name)) return found;
    return nullptr;
}

// Deletes the widget when AddChild refuses it, so callers must not touch it after a null result.
// On success it joins m_entries, which is how Build measures it and ReleaseEntries finds its
// handlers.
UIWidget* UICodePanel::Attach(UIWidget* widget, const math::Vec2& position, const math::Vec2& size) {
    if (!m_panel->AddChild(widget)) {
        LOG_ERROR << "Code panel " << m_panel->GetName() << " cannot take " << widget->GetName()
                  << ": it holds a widget of that name";
        delete widget;
        return nullptr;
    }
    widget->Create(widget->GetName(), position, size);
    m_entries.push_back(widget);
    return widget;
}

void UICodePanel::DressText(UIWidget& widget, bool editable) const {
    widget.GetTextBlock().SetFont(GetFontName());
    widget.SetEditable(editable);
    widget.SetHJust(GetHJust());
    widget.SetVJust(GetVJust());
}

void UICodePanel::WatchPanel(UIWidget* panel) {
    // Naming the same panel again keeps its entries and the one subscription.
    if (panel == m_panel) return;
    ReleaseEntries();
    // Unsubscribes through the remembered host, so the old panel, which may be in the middle of
    // its destruction, need not be asked for it.
    if (m_watchedHost) m_watchedHost->GetNotifyList(WidgetHost::kNotifyDestroyed).Unsubscribe(this);
    m_watchedHost = nullptr;
    m_panel = panel;
    if (!panel) return;
    m_watchedHost = &panel->GetHost();
    m_watchedHost->GetNotifyList(WidgetHost::kNotifyDestroyed).Subscribe(this, &UICodePanel::OnWidgetDestroyed);
}

// m_entries does not record which event an entry uses, so all three are cleared. Each pointer must
// still be live here, which is why OnWidgetDestroyed removes entries as they die.
void UICodePanel::ReleaseEntries() {
    // Every handler this panel hooked up, so no widget that outlives the panel calls into it.
    for (UIWidget* entry : m_entries)
        for (int32_t event : {kEventLmbRelease, kEventTextEnter, kEventSliderChange}) entry->SetEventHandler(event, {});
    m_entries.clear();
}

void UICodePanel::OnWidgetDestroyed(UIWidget* widget, void* self, uint32_t /*user*/) {
    auto* panel = static_cast<UICodePanel*>(self);
    if (widget == panel->m_panel) {
        // Its children go with it: nothing of the panel is left to touch.
        panel->m_entries.clear();
        panel->WatchPanel(nullptr);
        return;
    }
    // The notice may concern a widget that is no entry; then the erase removes nothing. An entry
    // must leave the list now, or Build and ReleaseEntries would touch a dead widget.
    std::vector<UIWidget*>& entries = panel->m_entries;
    entries.erase(std::remove(entries.begin(), entries.end(), widget), entries.end());
}

}  // namespace ui
