/*
 * Lines up a group's widgets along one axis, so that the visible ones close up, centre or spread
 * when others are hidden. RegisterGroup makes an empty group, AddItem records where widgets stand,
 * Prepare sorts them and measures span and gaps, and Arrange can then run repeatedly. Arrange
 * reads those stored figures with the current sizes and visibility, not the places the last run
 * gave, so repeated runs do not drift.
 */
#include "engine/ui/arrange/ui_auto_arrange.h"

#include <algorithm>

#include "engine/ui/widget/widget.h"

namespace ui {

namespace {

std::vector<UIAutoArrangeObj*> VisibleItems(const UIAutoArrange::ArrangeInfo& group) {
    std::vector<UIAutoArrangeObj*> visible;
    for (const auto& item : group.Items)
        if (item->Widget->IsVisible()) visible.push_back(item.get());
    return visible;
}

// The single visible item of "middle" and "expand" sits in the middle of the span.
void Centre(const UIAutoArrange::ArrangeInfo& group, UIAutoArrangeObj& item) {
    item.SetCoord((group.SpanStart + group.SpanEnd - item.GetSize()) / 2.0f);
}

}  // namespace

// ---- Items ----

void UIAutoArrangeObj::RestorePos() { Widget->SetPos(StoredPos); }

// The other axis takes the stored coordinate, not the present one, so a widget that was moved
// sideways returns to its line.
void UIAutoArrangeObjVert::SetCoord(float coordinate) { Widget->SetPos({StoredPos.x, coordinate}); }
float UIAutoArrangeObjVert::GetScreenCoord() const { return Widget->GetPos().y; }
float UIAutoArrangeObjVert::GetSize() const { return Widget->GetSize().y; }

void UIAutoArrangeObjHorz::SetCoord(float coordinate) { Widget->SetPos({coordinate, StoredPos.y}); }
float UIAutoArrangeObjHorz::GetScreenCoord() const { return Widget->GetPos().x; }
float UIAutoArrangeObjHorz::GetSize() const { return Widget->GetSize().x; }

// ---- Groups ----

num::NamedSet<UIAutoArrange::ArrangeInfo>& UIAutoArrange::GetRegistry() {
    // Never deleted, so widgets destroyed late at exit can still remove their groups.
    static auto* registry = new num::NamedSet<ArrangeInfo>(true, true);
    return *registry;
}

UIAutoArrange::ArrangeInfo* UIAutoArrange::RegisterGroup(const std::string& name, int32_t method, int32_t type) {
    // Frees the old group with its items; pointers kept from an earlier call for this name are
    // dead from here on.
    RemoveGroup(name);
    auto* group = new ArrangeInfo();
    group->AlignMethod = method;
    group->AlignType = type;
    GetRegistry().Add(name, group);
    return group;
}

void UIAutoArrange::RemoveGroup(const std::string& name) { GetRegistry().Erase(name); }

void UIAutoArrange::AddItem(ArrangeInfo& group, UIWidget* widget) {
    for (const auto& item : group.Items)
        if (item->Widget == widget) return;
    // The offset at this moment counts as the designed place, so add widgets before anything has
    // shifted them.
    const math::Vec2 stored = widget->GetOffsetFromParent();
    if (group.AlignType == kHorz)
        group.Items.push_back(std::make_unique<UIAutoArrangeObjHorz>(widget, stored));
    else
        group.Items.push_back(std::make_unique<UIAutoArrangeObjVert>(widget, stored));
}

void UIAutoArrange::Prepare(ArrangeInfo& group) {
    auto& items = group.Items;
    if (items.empty()) return;
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a->GetStoredCoord() < b->GetStoredCoord(); });
    group.SpanStart = items.front()->GetStoredCoord();
    group.SpanEnd = items.back()->GetStoredCoord() + items.back()->GetSize();
    for (size_t i = 0; i < items.size(); ++i) {
        UIAutoArrangeObj& item = *items[i];
        // Measured between designed neighbours, hidden or not, and negative where they overlap.
        // Items of size 10 at 0, 15 and 30 give a span of 0 to 40 and gaps of 5.
        item.GapBefore = i == 0 ? 0.0f
                                : item.GetStoredCoord() - (items[i - 1]->GetStoredCoord() + items[i - 1]->GetSize());
        item.GapAfter = i + 1 == items.size() ? 0.0f
                                              : items[i + 1]->GetStoredCoord() - (item.GetStoredCoord() + item.GetSize());
    }
}

void UIAutoArrange::Arrange(ArrangeInfo& group) {
    if (group.Items.empty()) return;
    switch (group.AlignMethod) {
        case kBegin:
            ArrangeBegin(group);
            break;
        case kMiddle:
            ArrangeMiddle(group);
            break;
        case kEnd:
            ArrangeEnd(group);
            break;
        default:
            ArrangeExpand(group);
            break;
    }
}

void UIAutoArrange::ArrangeBegin(ArrangeInfo& group) {
    float c = group.SpanStart;
    for (UIAutoArrangeObj* item : VisibleItems(group)) {
        item->SetCoord(c);
        c += item->GetSize() + item->GapAfter;
    }
}

// With items of size 10 at 0, 15 and 30 and the middle one hidden, the third stays at 30 and the
// first goes to 40 - 10 - 5 - 10 = 15.
void UIAutoArrange::ArrangeEnd(ArrangeInfo& group) {
    const std::vector<UIAutoArrangeObj*> visible = VisibleItems(group);
    float c = group.SpanEnd;
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        const float size = (*it)->GetSize();
        (*it)->SetCoord(c - size);
        c = c - size - (*it)->GapBefore;
    }
}

void UIAutoArrange::ArrangeMiddle(ArrangeInfo& group) {
    const std::vector<UIAutoArrangeObj*> visible = VisibleItems(group);
    if (visible.empty()) return;
    if (visible.size() == 1) {
        Centre(group, *visible.front());
        return;
    }
    // Items of size 10 at 0, 15 and 30, the middle one hidden: room is 40 - 10 - (10 + 5) = 15, so
    // the first goes to 7.5 and the third to 22.5.
    float room = group.SpanEnd - group.SpanStart;
    for (const UIAutoArrangeObj* item : visible) room -= item->GetSize() + item->GapBefore;
    float c = group.SpanStart + room / 2.0f;
    for (UIAutoArrangeObj* item : visible) {
        item->SetCoord(c);
        c += item->GetSize() + item->GapAfter;
    }
}

void UIAutoArrange::ArrangeExpand(ArrangeInfo& group) {
    const std::vector<UIAutoArrangeObj*> visible = VisibleItems(group);
    if (visible.empty()) return;
    if (visible.size() == 1) {
        Centre(group, *visible.front());
        return;
    }
    float sizes = 0.0f;
    for (const UIAutoArrangeObj* item : visible) sizes += item->GetSize();
    // At least two items are left here, so the divisor is not zero. The designed gaps play no
    // part; sizes that add up to more than the span give a negative spacing and overlap.
    const float spacing = (group.SpanEnd - group.SpanStart - sizes) / static_cast<float>(visible.size() - 1);
    float c = group.SpanStart;
    for (UIAutoArrangeObj* item : visible) {
        item->SetCoord(c);
        c += item->GetSize() + spacing;
    }
}

}  // namespace ui
