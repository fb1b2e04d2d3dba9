// The scroll list as a widget: construction, the panel-file keys, saving, cloning, the
// per-frame tick and the operations that must skip the item container.

#include "engine/ui/scroll/ui_scroll_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/time/profiler.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

namespace {

// Shared tolerance: ScrollListIntPart uses it for divisors and quotients, and Load uses it to tell
// a given spacing from an absent one.
constexpr float kEpsilon = 0.00001f;

// The key of each control slot, in slot order.
constexpr const char* kControlKeys[UIScrollList::kControlCount] = {"Sample",      "HorzScrollBar", "VertScrollBar",
                                                                   "HorzNextBtn", "HorzPrevBtn",   "VertNextBtn",
                                                                   "VertPrevBtn", "TouchScroll"};

}  // namespace

// The tolerance applies to the quotient, not to a: 2.999995 gives 3, while 2.9 gives 2. The cast
// cuts towards zero, so -2.5 gives -2. The quotient must fit an int32_t.
int32_t ScrollListIntPart(float a, float b) {
    if (std::fabs(b) < kEpsilon) return 0;
    float q = a / b;
    const float up = std::ceil(q);
    if (up - q < kEpsilon) q = up;
    return static_cast<int32_t>(q);
}

UIScrollList::UIScrollList(UIWidget* parent, const std::string& name, uint32_t options)
    : UIWidget(parent, name), m_options(options) {
    m_kind = kKindScrollList;
}

UIScrollList::~UIScrollList() {
    // Goes first, so that widgets destroyed further down no longer call back into a list that is
    // being torn down.
    if (m_subscribed) m_host->GetNotifyList(WidgetHost::kNotifyDestroyed).Unsubscribe(this);
    m_subscribed = false;
    DeleteItems();
    // Active cells' widgets belong to the item container and go with the children.
    m_cells.clear();
    // A pooled cell owns its widget through `detached`, so emptying the pool destroys those
    // widgets too.
    m_pool.clear();
    m_requests.clear();
}

bool UIScrollList::Create(const std::string& name, const math::Vec2& position, const math::Vec2& size) {
    const bool created = UIWidget::Create(name, position, size);
    // Runs even when the base creation failed; the caller still gets the base's result.
    ClearItems();
    return created;
}

// ---- Panel file ----

const KindFieldTable<UIScrollList>& UIScrollList::KindFields() {
    using F = KindField<UIScrollList>;
    using S = FieldSave;
    using Bit = F::Bit;
    using L = UIScrollList;
    // The last argument is the value for a panel file that lacks the key. These defaults are
    // separate from kFactoryOptions: HideControls, for instance, is on here but not there, and
    // CanScrollVert is the reverse.
    auto option = [](const char* key, uint32_t bit, bool byDefault) {
        return F{key, Bit{&L::m_options, bit, false}, byDefault};
    };
    // In the order SaveCustom writes them, the spacings, borders and controls between the
    // speeds and the options written out in Load and SaveCustom. A negative count reads as 0,
    // automatic. A clone keeps its own wheel speed and autoscroll, spacings and borders.
    static const KindFieldTable<L> kFields = {
        {"RowC", F::Count{&L::m_rowC}, int32_t{0}},
        {"ColC", F::Count{&L::m_colC}, int32_t{0}},
        {"VisRowC", F::Count{&L::m_visRowC}, int32_t{0}},
        {"VisColC", F::Count{&L::m_visColC}, int32_t{0}},
        {"ScrollSpeed", &L::m_scrollSpeed, 0.5f},
        {"MouseWheelSpeed", &L::m_wheelSpeed, int32_t{1}, S::kAlways, {}, FieldClone::kNotCopied},
        {"AutoscrollTime", &L::m_autoscrollTime, -1.0f, S::kWhenPositive, {}, FieldClone::kNotCopied},
        option("CanScrollVert", kCanScrollVert, false),
        option("CanScrollHorz", kCanScrollHorz, false),
        option("CanSort", kCanSort, true),
        option("UseMaxRowCount", kUseMaxRowCount, false),
        option("SmoothScroll", kSmoothScroll, true),
        option("HideControls", kHideControls, true),
        option("DisableControls", kDisableControls, true),
        option("AutoVisColC", kAutoVisColC, false),
        option("AutoVisRowC", kAutoVisRowC, false),
        option("UseMouseWheel", kUseMouseWheel, true),
        option("SelectOnMouseDown", kSelectOnMouseDown, false),
        option("ResizableVert", kResizableVert, false),
        option("ResizableHorz", kResizableHorz, false),
        option("CenterItemVert", kCenterItemVert, false),
        option("CenterItemHorz", kCenterItemHorz, false),
        option("Cyclic", kCyclic, false),
        option("ChildrenBlock", kChildrenBlock, false),
    };
    return kFields;
}

bool UIScrollList::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    // Drops the options given to the constructor, so that no factory bit survives into a list
    // described by a panel file.
    m_options = 0;
    LoadKindFields(*this, table, KindFields());
    if (m_autoscrollTime > 0.0f) m_autoscroll.Start(m_autoscrollTime);
    m_spacing = {GetTableFloat(table, "SpacingX", -1.0f), GetTableFloat(table, "SpacingY", -1.0f)};
    // The fallback of -1 marks a spacing as not given, while an explicit 0 counts as given.
    // SaveCustom writes back just the given ones.
    m_spacingGivenX = m_spacing.x > -kEpsilon;
    m_spacingGivenY = m_spacing.y > -kEpsilon;
    m_border = {std::max(0.0f, GetTableFloat(table, "BorderX", 0.0f)),
                std::max(0.0f, GetTableFloat(table, "BorderY", 0.0f))};
    for (int32_t slot = 0; slot < kControlCount; ++slot) {
        const bool vertical = slot == kVertScrollBar || slot == kVertNextBtn || slot == kVertPrevBtn;
        const bool horizontal = slot == kHorzScrollBar || slot == kHorzNextBtn || slot == kHorzPrevBtn;
        // Needs the scroll options, so it must follow LoadKindFields. A skipped slot keeps the
        // name it had; the sample and the touch scroller belong to neither axis and are read
        // regardless.
        if ((vertical && !HasOption(kCanScrollVert)) || (horizontal && !HasOption(kCanScrollHorz))) continue;
        m_controlNames[slot] = GetTableString(table, kControlKeys[slot], "");
    }

    // One scrolling axis decides the grid's direction: a vertical list is row-major, a
    // horizontal one column-major.
    const uint32_t before = m_options;
    const bool vertical = HasOption(kCanScrollVert), horizontal = HasOption(kCanScrollHorz);
    // Example: options 0x9 (vertical, column-major) become 0x1, which differs from `before` and
    // marks the layout dirty below. With both axes or neither, the file's own choice stands.
    if (vertical && !horizontal) m_options &= ~kUseMaxRowCount;
    if (horizontal && !vertical) m_options |= kUseMaxRowCount;
    // Clipping partly visible cells draws them through render caches.
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (graphics && !graphics->SupportsRenderTargets()) m_options &= ~kSmoothScroll;
    if (m_options != before) m_cellsDirty = m_relayoutNeeded = true;
    m_linkPending = true;
    return true;
}

bool UIScrollList::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    // Saves the table's entries from the first key through the second, so a new field is written
    // here only if it stands between them in KindFields; the options get the same treatment at the
    // end.
    SaveKindFields(*this, writer, KindFields(), "RowC", "AutoscrollTime");
    if (m_spacingGivenX) writer.WriteFloat("SpacingX", m_spacing.x);
    if (m_spacingGivenY) writer.WriteFloat("SpacingY", m_spacing.y);
    writer.WriteFloat("BorderX", m_border.x);
    writer.WriteFloat("BorderY", m_border.y);
    auto writeControl = [&](int32_t slot) {
        // A linked control's current name wins over the loaded one, so a control renamed after
        // linking is saved under its new name.
        writer.WriteString(kControlKeys[slot], m_controls[slot] ? m_controls[slot]->GetName() : m_controlNames[slot]);
    };
    writeControl(kSample);
    if (HasOption(kCanScrollVert))
        for (int32_t slot : {kVertScrollBar, kVertNextBtn, kVertPrevBtn}) writeControl(slot);
    if (HasOption(kCanScrollHorz))
        for (int32_t slot : {kHorzScrollBar, kHorzNextBtn, kHorzPrevBtn}) writeControl(slot);
    writeControl(kTouchScroll);
    SaveKindFields(*this, writer, KindFields(), "CanScrollVert", "ChildrenBlock");
    return true;
}

// The item container is the list's own: it is neither saved nor listed.
void UIScrollList::Save(script::WriteLua& writer) {
    // If the container was not removed, `detached` stays false and it is not added a second time
    // afterwards.
    const bool detached = m_container && RemoveChild(m_container);
    UIWidget::Save(writer);
    if (detached) AddChild(m_container);
}

void UIScrollList::GetChildren(std::vector<UIWidget*>& list, bool recursive) const {
    // A recursive call filters just what it appends and leaves the caller's earlier entries alone;
    // a non-recursive one filters the list from its beginning.
    const size_t start = recursive ? list.size() : 0;
    UIWidget::GetChildren(list, recursive);
    if (!m_container) return;
    // Climbs the parents until it meets the container or this list. A cell's label is therefore
    // dropped through its ancestors, and the container itself matches at once.
    auto inContainer = [this](const UIWidget* widget) {
        for (; widget && widget != this; widget = widget->GetParent())
            if (widget == m_container) return true;
        return false;
    };
    list.erase(std::remove_if(list.begin() + static_cast<std::ptrdiff_t>(start), list.end(), inContainer), list.end());
}

void UIScrollList::GrowBounds(math::Vec2& min, math::Vec2& max) const {
    min = {std::min(min.x, m_pos.x), std::min(min.y, m_pos.y)};
    max = {std::max(max.x, m_pos.x + m_size.x), std::max(max.y, m_pos.y + m_size.y)};
    // Leaving out the container keeps cells that reach past the view from widening the bounds.
    for (const auto& entry : m_children)
        if (entry.value && entry.value != m_container) entry.value->GrowBounds(min, max);
}

// ---- Images and fonts: pooled cells are outside the tree and are reached here ----

void UIScrollList::UnloadImages() {
    // Every pooled cell must have a widget, since none of these loops checks for null.
    for (const auto& cell : m_pool) cell->widget->UnloadImages();
    UIWidget::UnloadImages();
}

void UIScrollList::CollectImageUse(ImageCensus& census, bool hidden) {
    // Pooled cells are not on screen, so they count as hidden whatever the caller passes.
    for (const auto& cell : m_pool) cell->widget->CollectImageUse(census, true);
    UIWidget::CollectImageUse(census, hidden);
}

void UIScrollList::ReloadLocalizedImages() {
    for (const auto& cell : m_pool) cell->widget->ReloadLocalizedImages();
    UIWidget::ReloadLocalizedImages();
}

void UIScrollList::RefreshFont() {
    for (const auto& cell : m_pool) cell->widget->RefreshFont();
    UIWidget::RefreshFont();
}

// ---- Cloning ----

UIWidget* UIScrollList::Clone() {
    // The clone gets the layout settings and control links but no items, callbacks or selection
    // from this list.
    auto* clone = new UIScrollList(m_parent, NextCloneName(), m_options);
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    CopyKindFields(*clone, *this, KindFields());
    clone->m_spacing = m_spacing;
    clone->m_origin = m_origin;
    clone->m_cellsDirty = clone->m_linkPending = true;
    clone->m_controlNames = m_controlNames;
    for (int32_t slot = 0; slot < kControlCount; ++slot) {
        // Both lists now point at the same control widgets. The names are refreshed as well,
        // because the clone's first Tick links by name again.
        clone->m_controls[slot] = m_controls[slot];
        if (m_controls[slot]) clone->m_controlNames[slot] = m_controls[slot]->GetName();
    }
    // The copied links are dropped like the clone's own when a control goes away.
    if (std::any_of(m_controls.begin(), m_controls.end(), [](UIWidget* w) { return w != nullptr; })) clone->Subscribe();
    // Must follow the copying of the controls, because cells are cloned from the sample. Tick
    // would not do it yet: it rebuilds only with m_itemsAdded set, and a new list starts with that
    // clear.
    clone->RebuildCells();
    return clone;
}

UIWidget* UIScrollList::CloneTree() {
    // The base copies every child; the item container stays out of it.
    const bool detached = m_container && RemoveChild(m_container);
    UIWidget* clone = UIWidget::CloneTree();
    // The container returns to this list, not to the clone.
    if (detached) AddChild(m_container);
    return clone;
}

// ---- Frame ----

bool UIScrollList::Tick(float dt) {
    util::ProfileScope profile("UIScrollList_Tick");
    if (m_linkPending) LinkControls();
    // A hidden list still links its controls, but its scrolling, autoscroll and children stand
    // still, and the dirty flags wait until it is shown.
    if (!m_visible) return true;
    // Sorting precedes measuring and layout because an item's place in the grid follows from its
    // index.
    if (HasOption(kCanSort) && m_sortPending) Sort();
    if (IsResizable())
        for (const auto& item : m_items)
            if (item->needsMeasuring || m_widgetsDirty) MeasureItem(*item);
    // The grid must be settled before the cells are rebuilt for it. Until items have been added,
    // both flags stay pending.
    if (m_relayoutNeeded && m_itemsAdded) Relayout();
    if (m_cellsDirty && m_itemsAdded) RebuildCells();
    const bool before = m_moving;
    m_moving = ScrollStep(dt);
    NotifyMovement(before);
    // Taken before UpdateWidgets, so the update still counts for the clipping below and for
    // Render.
    m_movingOrUpdated = m_moving || m_widgetsDirty;
    if (m_widgetsDirty) UpdateWidgets();
    // Comes last because clipping depends on where the widgets have just been placed.
    if (m_movingOrUpdated) ClipCells();
    return UIWidget::Tick(dt);
}

// Compares the previous frame with this one. Movement lasting three frames fires started,
// scrolling, scrolling, then stopped on the first frame at rest; two frames at rest fire nothing.
void UIScrollList::NotifyMovement(bool before) {
    if (before && m_moving)
        m_notify[kNotifyScrolling].Fire(this, 0);
    else if (before)
        m_notify[kNotifyScrollStopped].Fire(this, 0);
    else if (m_moving)
        m_notify[kNotifyScrollStarted].Fire(this, 0);
}

// Text in moving cells slides smoothly instead of jumping from pixel to pixel.
bool UIScrollList::Render(bool force) {
    // A vertically scrolling list is drawn unsnapped even at rest, a purely horizontal one just in
    // frames where the last Tick moved or updated it.
    const bool unsnapped = HasOption(kCanScrollVert) || (HasOption(kCanScrollHorz) && m_movingOrUpdated);
    if (!unsnapped) return UIWidget::Render(force);
    const bool snapping = IsPixelSnapping();
    SetPixelSnapping(false);
    const bool drawn = UIWidget::Render(force);
    // Puts back the setting found on entry rather than switching snapping on, so a caller that had
    // it off keeps it off.
    SetPixelSnapping(snapping);
    return drawn;
}

}  // namespace ui
