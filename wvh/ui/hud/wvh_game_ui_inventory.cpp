// The HUD's inventory side: the slots and the parts of an item being auto-formed, discards,
// the queued pick-ups, the item sprites flying between the scene and the slots, the
// auto-form bubble and mini timers.
#include <cstdint>

#include "engine/anim/vfx/system/vfx_system.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/hud/wvh_autoform_bubble.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/hud/wvh_mini_timer.h"

namespace wvh {

namespace {

// The pending list holds the formed item at entry 0, so a list of five names shows entries 1 to 3
// and leaves entry 4 without a picture.
constexpr int32_t kAutoformParts = 3;
// A flying sprite is drawn at this part of the item picture's size (times the zoom).
constexpr float kFlyingScale = 0.8f;
// White at alpha 0.7.
constexpr uint32_t kFlyingColour = 0xB3FFFFFFu;
// A curved flight passes this far above the start, halfway across.
constexpr float kCurveRise = 0.1f;

const WVHItemInfo* FindItem(const std::string& name) { return WVHItemData::Instance().FindByName(name); }

// Shows the widget with that picture; the picture loads only when it changes.
void ShowPicture(ui::UIWidget* widget, const std::string& picture, float alpha) {
    // The second test retries a picture whose name is already set but whose image is missing.
    if (widget->GetSprite(0).GetName() != picture || !widget->GetSprite(0).GetImage())
        widget->SetSpriteImage(0, picture);
    // The alpha is set on every call because one slot widget changes between a queued pick-up at
    // 0.4 and a held item at 1.0, possibly with the same picture.
    widget->SetColor(1.0f, 1.0f, 1.0f, alpha);
    widget->Show();
}

}  // namespace

// ---- Slots and numbers -----------------------------------------------------------------------------

void WVHGameUI::UpdateNumbers() {
    if (!m_Panel || !m_Level) return;
    // This must run before UpdateAutoformParts: it hides the part pictures of the slots, and the
    // next call shows again those still wanted. In the other order the parts would vanish.
    UpdateSlots();
    UpdateAutoformParts();
    if (ui::UIWidget* name = FindWidget("LEVEL_NUMBER"))
        if (const WVHStagesInfo* stage = m_Level->GetStage()) name->SetTextRaw(stage->name.name);
    UpdateScoreDisplay();
    if (ui::UIWidget* egg = FindWidget("easteregg_found")) egg->SetVisible(m_Level->HasFlag(names::HashedName("mouse_found")));
}

// An empty slot shows the next queued pick-up not yet shown, faded.
void WVHGameUI::UpdateSlots() {
    const WVHController* controller = WVHController::Of(m_Level);
    if (!controller) return;
    // Counts the queued pick-ups already placed in this pass. With four slots, an item in the
    // first and two pick-ups queued, slots 2 and 3 show them faded and slot 4 is hidden.
    size_t nextQueued = 0;
    for (int32_t i = 0; i < controller->GetInventoryCapacity(); ++i) {
        for (int32_t part = 1; part <= kAutoformParts; ++part)
            if (ui::UIWidget* image = FindWidget("item" + std::to_string(i + 1) + "_autoform" + std::to_string(part)))
                image->Hide();
        // Inventory indices start at 0 and widget names at 1. A missing widget is skipped before
        // the queue is read, so it uses up no pick-up.
        ui::UIWidget* slot = FindWidget("slot" + std::to_string(i + 1));
        if (!slot) continue;
        if (const WVHItemInfo* item = controller->GetInventoryItemInfo(i)) {
            ShowPicture(slot, item->sprite, 1.0f);
        } else if (nextQueued < m_QueuedPickups.size()) {
            const WVHItemInfo* queued = m_QueuedPickups[nextQueued++];
            // A null entry still takes its place in the queue, so the slot stays hidden and later
            // pick-ups move one slot on.
            if (queued)
                ShowPicture(slot, queued->sprite, kQueuedAlpha);
            else
                slot->Hide();
        } else {
            slot->Hide();
        }
    }
}

// Entry 0 is the item being formed itself; the parts added to it follow.
void WVHGameUI::UpdateAutoformParts() {
    const WVHController* controller = WVHController::Of(m_Level);
    std::vector<std::string> parts;
    int32_t slot = -1;
    if (!controller || !controller->GetPendingAutoform(parts, slot)) return;
    for (int32_t h = 1; h <= kAutoformParts; ++h) {
        // For slot 2 with three names, entry 1 goes to "item3_autoform1", entry 2 to
        // "item3_autoform2", and the loop ends at 3. A list of one name or none shows nothing.
        if (h >= static_cast<int32_t>(parts.size())) break;
        ui::UIWidget* image = FindWidget("item" + std::to_string(slot + 1) + "_autoform" + std::to_string(h));
        const WVHItemInfo* item = FindItem(parts[static_cast<size_t>(h)]);
        if (image && item) ShowPicture(image, item->sprite, 1.0f);
    }
}

// ---- Discarding --------------------------------------------------------------------------------------

void WVHGameUI::OnSlotClicked(ui::UIWidget* slot) {
    if (!slot) return;
    // The user data is the slot number itself, counted from 1 and stored in the pointer's bits. A
    // widget without one reads as 0 and is ignored.
    const auto number = static_cast<int32_t>(reinterpret_cast<intptr_t>(slot->GetUserData()));
    WVHController* controller = WVHController::Of(m_Level);
    if (number == 0 || !controller) return;
    // When the controller removes nothing, neither the effect nor the notification below happens.
    if (!controller->RemoveInventoryItemAt(number - 1, nullptr)) return;
    // Effects are drawn through the level's camera: the point that lands on the slot's centre.
    const float zoom = m_Level->GetZoom() > 0.0f ? m_Level->GetZoom() : 1.0f;
    // The inverse of ScreenPosition. With the camera at (1, 0), zoom 2 and the slot's centre at
    // (0.5, 0.4), the point is (1.25, 0.2), which projects back onto the centre. The fallback zoom
    // of 1 avoids a division by zero.
    const math::Vec2 point = m_Level->GetCameraPos() + slot->GetCenter() / zoom;
    vfx::VFXSystem::Instance().Play("fx_discard", point, -1.0f, false);
    controller->OnInventoryItemDiscarded();
}

// ---- Queued pick-ups ---------------------------------------------------------------------------------

void WVHGameUI::QueuePickup(const WVHItemInfo* item) { m_QueuedPickups.push_back(item); }

// Pick-ups are appended at the back, so the newest is the last entry and the oldest the first. An
// empty queue is left alone.
void WVHGameUI::UnqueuePickup(bool newest) {
    if (m_QueuedPickups.empty()) return;
    if (newest)
        m_QueuedPickups.pop_back();
    else
        m_QueuedPickups.erase(m_QueuedPickups.begin());
}

const WVHItemInfo* WVHGameUI::GetLastQueuedPickup() const {
    return m_QueuedPickups.empty() ? nullptr : m_QueuedPickups.back();
}

// Compares the item records by address and looks at the front only; the same item further back
// stays queued.
void WVHGameUI::DropFirstQueuedIf(const WVHItemInfo* item) {
    if (item && !m_QueuedPickups.empty() && m_QueuedPickups.front() == item)
        m_QueuedPickups.erase(m_QueuedPickups.begin());
}

// ---- Flying items ------------------------------------------------------------------------------------

math::Vec2 WVHGameUI::ScreenPosition(const WVHObj* object) const {
    // Checks neither pointer: callers test the object themselves and reach this only after
    // MakeFlyingItem has rejected a null level.
    return (object->GetPosition() - m_Level->GetCameraPos()) * m_Level->GetZoom();
}

// Fills in only the sprite; AddFlight sets the rest. It has to run first because the slot flights
// need the drawn size to work out their end points.
bool WVHGameUI::MakeFlyingItem(const WVHItemInfo* item, FlyingItem& record) const {
    if (!item || !m_Level) return false;
    record.sprite.SetImage(item->sprite);
    if (!record.sprite.GetImage()) return false;
    math::Vec2 size;
    // At zoom 1.5 the sprite is 1.2 times the picture's size. The zoom is read once, when the
    // flight is made.
    record.sprite.GetSize(size, m_Level->GetZoom() * kFlyingScale);
    record.sprite.SetRect({0.0f, 0.0f}, size, 0.0f, kFlyingColour);
    return true;
}

void WVHGameUI::AddFlight(FlyingItem record, const math::Vec2& start, const math::Vec2& end, bool curved) {
    record.timer.Start(kFlightTime);
    record.start = start;
    record.end = end;
    record.curved = curved;
    if (curved) {
        record.path.AddPoint(start);
        // The middle point takes its height from the start alone. From (0.2, 0.6) to (0.8, 0.1)
        // the path passes (0.5, 0.5). A straight flight leaves the path empty.
        record.path.AddPoint(start + math::Vec2((end.x - start.x) * 0.5f, -kCurveRise));
        record.path.AddPoint(end);
    }
    record.sprite.SetPosition(start);
    m_FlyingItems.push_back(std::move(record));
}

// The item is read from the slot, so it must already be in the inventory when this is called.
void WVHGameUI::FlyItemToSlot(WVHObj* from, int32_t slot) {
    const WVHController* controller = WVHController::Of(m_Level);
    if (!controller) return;
    const WVHItemInfo* item = controller->GetInventoryItemInfo(slot);
    // Done before the checks below, so the pick-up leaves the queue even when no sprite can fly.
    DropFirstQueuedIf(item);
    ui::UIWidget* widget = FindWidget("slot" + std::to_string(slot + 1));
    FlyingItem record;
    if (!widget || !item || !from || !MakeFlyingItem(item, record)) return;
    // A sprite is placed by its corner, so half its size is taken off to centre it on the slot.
    const math::Vec2 end = widget->GetCenter() - record.sprite.GetDrawSize() * 0.5f;
    AddFlight(std::move(record), ScreenPosition(from), end, true);
}

// The slot must still hold the item here; call this before removing it, or nothing flies.
void WVHGameUI::FlyItemFromSlot(WVHObj* to, int32_t slot) {
    const WVHController* controller = WVHController::Of(m_Level);
    ui::UIWidget* widget = FindWidget("slot" + std::to_string(slot + 1));
    const WVHItemInfo* item = controller ? controller->GetInventoryItemInfo(slot) : nullptr;
    FlyingItem record;
    if (!widget || !item || !to || !MakeFlyingItem(item, record)) return;
    const math::Vec2 start = widget->GetCenter() - record.sprite.GetDrawSize() * 0.5f;
    // The hit box is relative to the object. At (3, 2) with a box from (-0.5, -1) to (0.5, 0), the
    // centre is (3, 1.5).
    const math::Vec2 boxCentre = to->GetPosition() + (to->GetHitMin() + to->GetHitMax()) * 0.5f;
    const math::Vec2 end = (boxCentre - m_Level->GetCameraPos()) * m_Level->GetZoom();
    AddFlight(std::move(record), start, end, false);
}

void WVHGameUI::FlyItemBetween(WVHObj* from, WVHObj* to, const WVHItemInfo* item) {
    FlyingItem record;
    if (!from || !to || !item || !MakeFlyingItem(item, record)) return;
    AddFlight(std::move(record), ScreenPosition(from), ScreenPosition(to), true);
}

// ---- Auto-form bubble ---------------------------------------------------------------------------------

std::unique_ptr<WVHAutoFormBubble> WVHGameUI::CreateAutoFormBubble() { return std::make_unique<WVHAutoFormBubble>(); }

// Replaces a bubble that is already open. The first name picks the offset, counted in tiles: 2
// tiles of width 0.1 move the bubble by 0.2. An empty list, an unknown item or no level gives no
// offset.
void WVHGameUI::ShowAutoFormBubble(WVHProp* prop, const std::vector<std::string>& items) {
    m_AutoFormBubble.reset();
    m_AutoFormBubble = CreateAutoFormBubble();
    if (!m_AutoFormBubble) return;
    math::Vec2 offset;
    const WVHItemInfo* first = items.empty() ? nullptr : FindItem(items.front());
    if (first && m_Level) {
        offset = math::Vec2(m_Level->GetTileWidth() * static_cast<float>(first->autoFormBubbleOffsetX),
                            m_Level->GetTileHeight() * static_cast<float>(first->autoFormBubbleOffsetY));
    }
    m_AutoFormBubble->Open(items);
    if (prop) m_AutoFormBubble->SetPosition(prop->GetPosition() + offset);
}

// The bubble moves onto the prop (no offset) and takes the new state. The last item of the
// list has just been collected: when it is the first queued pick-up, that one is done.
void WVHGameUI::ChangeAutoFormBubble(WVHProp* prop, const std::vector<std::string>& items, int32_t state) {
    if (!m_AutoFormBubble) return;
    // The list holds names, so the match is by name, not by record as in DropFirstQueuedIf.
    // Without a bubble the queue is not touched, as the method has already returned.
    if (!items.empty() && !m_QueuedPickups.empty() && m_QueuedPickups.front() &&
        m_QueuedPickups.front()->name.name == items.back())
        m_QueuedPickups.erase(m_QueuedPickups.begin());
    if (prop) m_AutoFormBubble->SetPosition(prop->GetPosition());
    m_AutoFormBubble->SetState(state, items);
}

void WVHGameUI::MergeAutoFormBubble(WVHProp* prop, const std::vector<std::string>& items) {
    ChangeAutoFormBubble(prop, items, WVHAutoFormBubble::kMerging);
}

void WVHGameUI::FailAutoFormBubble(WVHProp* prop, const std::vector<std::string>& items) {
    ChangeAutoFormBubble(prop, items, WVHAutoFormBubble::kFailed);
}

// Only the state changes here; the bubble object stays in m_AutoFormBubble.
void WVHGameUI::FinishAutoFormBubble(WVHProp* prop, const std::vector<std::string>& items) {
    ChangeAutoFormBubble(prop, items, WVHAutoFormBubble::kMergeAndClose);
}

void WVHGameUI::DropAutoFormBubble() { m_AutoFormBubble.reset(); }

// ---- Mini timers ------------------------------------------------------------------------------------

std::unique_ptr<WVHMiniTimerBase> WVHGameUI::CreateMiniTimer(const std::string& name, math::Counter* countdown,
                                                             const math::Vec2& position, int32_t kind, float extra) {
    // Any kind other than 0 selects the same variant, and GetTimerSize maps it the same way, so
    // both must change together for the size to fit the timer.
    return std::make_unique<WVHMiniTimer>(m_Panel, name, countdown, position, kind != 0, extra);
}

math::Vec2 WVHGameUI::GetTimerSize(int32_t kind) const { return WVHMiniTimer::GetTimerSize(kind != 0); }

}  // namespace wvh
