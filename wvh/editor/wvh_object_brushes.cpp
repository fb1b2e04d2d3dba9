/*
 * Places, moves, hides, reorders and removes level objects with the mouse and keys. WVHObjectBrush
 * does the work common to props, decorations and actors, while the derived brushes supply the
 * picker's names and CreateObject. A picked name creates a held object, Render keeps it on the
 * tile under the mouse, and a left press drops it and creates the next one. m_Held is the object
 * in hand, and m_Moving tells a picked-up level object from a new one. New props and decorations
 * join the level at once, but a new actor belongs to m_OwnedHeld until it is dropped.
 */
#include "wvh/editor/wvh_object_brushes.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/core/time/clock.h"
#include "engine/editor/editor_main.h"
#include "engine/editor/ui_selection.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "wvh/data/object_tables.h"
#include "wvh/editor/wvh_level_brush_host.h"
#include "wvh/editor/wvh_text_select.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/developer/wvh_debug_flags.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

constexpr uint32_t kObjectCursorBox = 0xFFFF0000u;

// The names of a data table's records in file order.
template <typename Table>
std::vector<std::string> ObjectKindNames() {
    std::vector<std::string> names;
    Table::Instance().ForEach([&names](const auto& info) { names.push_back(info.NameText()); });
    return names;
}

// Scales the offset steps by the clock's frame time, so their size follows the length of the
// frame.
float ObjectBrushFrameStep() { return util::Clock::Instance().GetDt(); }

}  // namespace

// ---- Object brush ------------------------------------------------------------------------------

WVHObjectBrush::WVHObjectBrush(editor::EditorMain* owner, LevelBrushHost& host, const std::string& kindKey,
                               int debugSwitch)
    : EditorBrush(owner), m_Host(host), m_Level(host.GetLevel()), m_KindKey(kindKey), m_Switch(debugSwitch) {
    m_HelpText = kHelp;
    m_HoverTimer.m_duration = kHoverPeriod;
    m_HoverTimer.m_remaining = kHoverPeriod;
    bool& on = GetDebugFlags().m_Switches[m_Switch];
    // The debug switch is forced on while the brush lives; the old value is kept for the
    // destructor to put back.
    m_SavedSwitch = on;
    on = true;
}

// Undoes what the brush left on the level: hidden objects show again, an unfinished move goes
// back, the highlight goes off and the debug switch returns to its saved value. Hidden objects may
// have gone in the meantime, hence the null check on each reference.
WVHObjectBrush::~WVHObjectBrush() {
    for (const WVHObjRef& hidden : m_Hidden)
        if (WVHObj* object = hidden.Get()) object->SetHidden(false);
    m_Hidden.clear();
    LetGoOfHeld();
    if (WVHObj* hover = m_Hover.Get()) hover->SetHighlighted(false);
    GetDebugFlags().m_Switches[m_Switch] = m_SavedSwitch;
}

// The kind key given by the derived brush picks the test; an unknown key matches nothing.
bool WVHObjectBrush::IsOfKind(const WVHObj* object) const {
    if (!object) return false;
    if (m_KindKey.name == "prop") return object->IsProp();
    if (m_KindKey.name == "deco") return object->IsDeco();
    if (m_KindKey.name == "actor") return object->IsActor();
    return false;
}

// Compares addresses only, so the object itself is not read.
bool WVHObjectBrush::IsInLevel(const WVHObj* object) const {
    if (!m_Level || !object) return false;
    const WVHLevelBase::ObjectList& objects = m_Level->GetObjects();
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// Collects the hits from the end of the list to its start, then sorts them by render depth. The
// sort is stable, so of two hits at equal depth the later one in the list wins: with A at 0 and B
// at 1, the answer is B. The held object is left out, as it follows the cursor and could hide what
// lies under it.
WVHObj* WVHObjectBrush::FindUnderCursor() const {
    if (!m_Level) return nullptr;
    const math::Vec2 world = ScreenToWorld();
    const WVHLevelBase::ObjectList& objects = m_Level->GetObjects();
    const WVHObj* held = m_Held.Get();
    std::vector<WVHObj*> hits;
    for (size_t i = objects.Count(); i > 0; --i) {
        WVHObj* object = objects.At(i - 1);
        if (object != held && IsOfKind(object) && object->HitTest(world)) hits.push_back(object);
    }
    std::stable_sort(hits.begin(), hits.end(), &WVHLevel::CompareRenderDepth);
    return hits.empty() ? nullptr : hits.front();
}

// Null clears the hover. The old object loses its highlight only when it differs from the new one;
// otherwise hovering the same object again would switch it off.
void WVHObjectBrush::SetHover(WVHObj* object) {
    WVHObj* previous = m_Hover.Get();
    if (object) object->SetHighlighted(true);
    if (previous && previous != object) previous->SetHighlighted(false);
    m_Hover = object;
}

void WVHObjectBrush::PlaceHeld(const WVHTile& tile) {
    WVHObj* held = m_Held.Get();
    if (!held) return;
    held->SetTilePosition(tile.GetColumn(), tile.GetRow());
    // A tick of zero length runs the object's update for its new tile without letting time pass.
    held->Tick(0.0f);
}

// Cancels whatever is in hand. A moved object returns to the tile and offsets saved when it was
// picked up, a new object already in the level is asked to go, and an actor not yet dropped is
// deleted with m_OwnedHeld. Afterwards nothing is held.
void WVHObjectBrush::LetGoOfHeld() {
    WVHObj* held = m_Held.Get();
    if (held && m_Moving) {
        held->SetYOffset(m_StartYOffset);
        held->SetXOffset(m_StartXOffset);
        held->SetTilePosition(m_StartColumn, m_StartRow);
    } else if (held && !m_OwnedHeld) {
        held->RequestRemove();
    }
    // A new actor never joined the level: it goes with the brush's hold on it.
    m_OwnedHeld.reset();
    m_Held.Reset();
    m_Moving = false;
}

void WVHObjectBrush::Render(const math::Vec2& viewOrigin, float viewScale) {
    WVHTile* tile = m_Host.GetTileUnderMouse();
    // Off the tiles nothing is drawn and a held object stays on its last tile.
    if (!tile || !m_Level) return;
    const TileScreenRect rect = GetTileScreenRect(*m_Level, tile->GetColumn(), tile->GetRow(), viewOrigin, viewScale);
    dd::Manager::Instance().AddBox2D(rect.corner, rect.corner + rect.size, kObjectCursorBox, false);
    WVHObj* held = m_Held.Get();
    if (!held) return;
    // The held object follows the mouse from here, once per drawing, and not from a mouse event.
    PlaceHeld(*tile);
    // An object being moved was picked from the level's list, so the brush does not draw it
    // itself.
    if (!m_Moving) {
        held->Render(viewOrigin, viewScale);
        held->DrawDebug(viewOrigin, viewScale);
    }
}

void WVHObjectBrush::Tick(float dt) {
    // Lets go of an object that is due for removal before the hover is used again.
    if (WVHObj* hover = m_Hover.Get(); hover && hover->IsRemoveRequested()) m_Hover.Reset();
    m_HoverTimer.Advance(dt);
    // The search under the cursor runs once per hover period instead of on every tick.
    if (!m_HoverTimer.IsDone()) return;
    m_HoverTimer.Restart();
    if (!m_Held.Get()) SetHover(FindUnderCursor());
}

// With an object in hand the press drops it; with empty hands it picks up the object under the
// cursor.
void WVHObjectBrush::OnLeftPress() {
    WVHTile* tile = m_Host.GetTileUnderMouse();
    if (!tile || !m_Level) return;
    if (WVHObj* held = m_Held.Get()) {
        PlaceHeld(*tile);
        // A new actor joins the level here. The move empties m_OwnedHeld, so the reset in
        // CreateObject below cannot delete the actor just placed.
        if (!IsInLevel(held) && m_OwnedHeld) m_Level->AddObject(std::move(m_OwnedHeld));
        // Read before m_Moving is cleared, since only a new object is followed by another of the
        // same name.
        const bool wasNew = !m_Moving;
        // Must come before CreateObject, which for props and decorations requests the removal of
        // whatever is still held.
        m_Held.Reset();
        m_Moving = false;
        if (wasNew) CreateObject();
        return;
    }
    WVHObj* picked = FindUnderCursor();
    if (!picked) return;
    m_Held = picked;
    m_Moving = true;
    // The start values let LetGoOfHeld put the object back if the move is cancelled.
    m_StartColumn = picked->GetTileX();
    m_StartRow = picked->GetTileY();
    m_StartYOffset = picked->GetYOffset();
    m_StartXOffset = picked->GetXOffset();
    picked->SetHighlighted(false);
}

bool WVHObjectBrush::OnRightClick(const math::Vec2& /*position*/) {
    // While something is held a right click removes nothing.
    if (m_Held.Get() || !m_Level || !m_Level->GetObjects().IsActive()) return false;
    const math::Vec2 world = ScreenToWorld();
    const WVHLevelBase::ObjectList& objects = m_Level->GetObjects();
    // Walks from the end of the list and stops at the first hit of any kind. A prop found before
    // an actor therefore shields it: the actor brush then removes neither. The order here is the
    // list's, not the render depth used by FindUnderCursor.
    for (size_t i = objects.Count(); i > 0; --i) {
        WVHObj* object = objects.At(i - 1);
        if (!object->HitTest(world)) continue;
        if (IsOfKind(object)) object->RequestRemove();
        break;
    }
    return false;
}

void WVHObjectBrush::StepLayer(int step) {
    WVHObj* held = m_Held.Get();
    if (!held || !m_Level) return;
    const float tileHeight = m_Level->GetTileHeight();
    // A positive step lowers the object. With an offset of 100, a tile height of 64, a frame of
    // 0.25 and step 1, the lift becomes 100 - 16 = 84; the clamp keeps it from going below zero.
    const float lift = held->GetYOffset() - tileHeight * ObjectBrushFrameStep() * static_cast<float>(step);
    held->SetYOffset(std::clamp(lift, 0.0f, kMaxLiftTiles * tileHeight));
    held->Tick(0.0f);
}

// Changes the sideways offset, not an angle. With offset 10, tile height 50, a frame of 0.02 and
// step -2, the shift becomes 12. The limit is the same to both sides.
void WVHObjectBrush::StepRotation(int32_t step) {
    WVHObj* held = m_Held.Get();
    if (!held || !m_Level) return;
    const float limit = kMaxShiftTiles * m_Level->GetTileWidth();
    const float shift =
        held->GetXOffset() - m_Level->GetTileHeight() * ObjectBrushFrameStep() * static_cast<float>(step);
    held->SetXOffset(std::clamp(shift, -limit, limit));
    held->Tick(0.0f);
}

// True means the key is used up; WVHPropBrush looks at its own keys only after a false from here.
bool WVHObjectBrush::OnKeyDown(int32_t key) {
    switch (key) {
        case kKeyTab:
            // Shows everything this brush has hidden and forgets it, so a later Tab does not touch
            // those objects again.
            for (const WVHObjRef& hidden : m_Hidden)
                if (WVHObj* object = hidden.Get()) object->SetHidden(false);
            m_Hidden.clear();
            return true;
        case kKeyEsc:
            LetGoOfHeld();
            return true;
        case kKeyA:
        case kKeyQ:
            // With nothing held the key is left for others to handle.
            if (!m_Held.Get()) return false;
            Relayer(key == kKeyA ? -1 : 1);
            return true;
        case kKeyHide: {
            WVHObj* under = FindUnderCursor();
            if (!under) return false;
            under->SetHidden(true);
            // Remembered so that Tab or the destructor can show the object again.
            m_Hidden.emplace_back(under);
            return true;
        }
        default:
            return false;
    }
}

// Swaps the held object with its neighbour among objects of the same sort depth. For depths 1, 2,
// 1, 1 with index 2 held, slots is {0, 2, 3} and heldSlot is 1: direction 1 swaps indices 2 and 3,
// direction -1 swaps 0 and 2, and the object at index 1 keeps its place.
void WVHObjectBrush::Relayer(int direction) {
    WVHObj* held = m_Held.Get();
    if (!held || !m_Level) return;
    WVHLevelBase::ObjectList& objects = m_Level->GetObjects();
    std::vector<WVHObj*> order(objects.begin(), objects.end());
    // The positions of the objects that share the held object's sort depth, in list order.
    std::vector<size_t> slots;
    size_t heldSlot = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i]->GetSortDepth() != held->GetSortDepth()) continue;
        if (order[i] == held) heldSlot = slots.size();
        slots.push_back(i);
    }
    // Catches a held object that is not in the list, such as an actor not yet dropped: heldSlot is
    // then still 0 and points at another object.
    if (slots.empty() || order[slots[heldSlot]] != held) return;
    // Signed, so that a step before the first slot shows as -1. At either end the order stays as
    // it is, without wrapping round.
    const long other = static_cast<long>(heldSlot) + direction;
    if (other < 0 || other >= static_cast<long>(slots.size())) return;
    std::swap(order[slots[heldSlot]], order[slots[static_cast<size_t>(other)]]);
    // The list takes the new order through its stable sort by each object's new place.
    std::unordered_map<const WVHObj*, size_t> place;
    for (size_t i = 0; i < order.size(); ++i) place[order[i]] = i;
    objects.StableSort([&place](const WVHObj* a, const WVHObj* b) { return place[a] < place[b]; });
}

void WVHObjectBrush::OnPickerSelect(const std::string& name) {
    // The old object goes before the name changes, and the name is set before CreateObject reads
    // it.
    LetGoOfHeld();
    m_KindName = name;
    if (!m_Held.Get()) CreateObject();
    // Asked again because creation can fail and leave nothing held.
    if (WVHObj* held = m_Held.Get()) held->Init(name);
}

WVHTextSelect* WVHObjectBrush::ShowPicker(const std::string& title, const std::vector<std::string>& names) {
    WVHTextSelect* picker = m_Host.ShowTextSelect(this, title);
    if (picker) picker->SetEntries(names, true);
    return picker;
}

// ---- Prop brush -------------------------------------------------------------------------------

WVHPropBrush::WVHPropBrush(editor::EditorMain* owner, LevelBrushHost& host)
    : WVHObjectBrush(owner, host, "prop", DRAW_PROP_DEBUG) {
    m_HelpText = std::string(kHelp) + "w/s: change group\n";
    // The group index is static, so a new prop brush starts with the group last chosen; index 2
    // gives "GroupC".
    m_GroupName = std::string("Group") + static_cast<char>('A' + s_GroupIndex);
}

void WVHPropBrush::OnEnter() { m_Picker = ShowPicker("Props", ObjectKindNames<WVHPropData>()); }

// Hands out the remembered picker only while it is still the one the owner shows, so the paging
// keys never scroll another picker.
WVHTextSelect* WVHPropBrush::OpenPicker() const {
    if (!m_Picker || !m_Owner) return nullptr;
    return m_Owner->GetPicker() == static_cast<editor::UISelection*>(m_Picker) ? m_Picker : nullptr;
}

bool WVHPropBrush::OnKeyDown(int32_t key) {
    if (WVHObjectBrush::OnKeyDown(key)) return true;
    switch (key) {
        case kKeyW:
            SetGroup(-1);
            return true;
        case kKeyS:
            SetGroup(1);
            return true;
        case kKeyPageUp:
        case kKeyPageDown:
            if (WVHTextSelect* picker = OpenPicker()) {
                // Scroll moves by one step per call, so a page is kPageRows calls.
                for (int32_t row = 0; row < kPageRows; ++row) picker->Scroll(key == kKeyPageUp ? -1 : 1);
            }
            return true;
        default:
            return false;
    }
}

// Wraps at both ends: with four groups, 3 + 1 becomes 0 and 0 - 1 becomes 3. Step 0 keeps the
// index and only applies the current group to the held prop.
void WVHPropBrush::SetGroup(int32_t step) {
    int32_t index = s_GroupIndex + step;
    if (index < 0) index = kGroupCount - 1;
    if (index > kGroupCount - 1) index = 0;
    s_GroupIndex = index;
    m_GroupName = std::string("Group") + static_cast<char>('A' + index);
    // The cast gives null both for an empty hand and for an object that is not a WVHProp; the new
    // group then applies to the next prop made.
    if (auto* prop = dynamic_cast<WVHProp*>(m_Held.Get())) prop->SetGroup(m_GroupName);
}

void WVHPropBrush::CreateObject() {
    // Normally the hand is already empty here, since both callers let go first; a leftover object
    // is asked to leave the level.
    if (WVHObj* previous = m_Held.Get()) previous->RequestRemove();
    m_Held.Reset();
    m_Moving = false;
    if (!m_Level) return;
    std::unique_ptr<WVHObj> made = WVHObj::CreateFromName("PROP", m_Level, m_KindName);
    if (!made) return;
    // Taken before the move empties made. From then on the level owns the prop and m_Held only
    // refers to it.
    m_Held = made.get();
    m_Level->AddObject(std::move(made));
    // Gives the new prop the group chosen earlier.
    SetGroup(0);
    // From here OpenPicker answers null, so the page keys scroll nothing until OnEnter shows a
    // picker again.
    m_Picker = nullptr;
}

// ---- Decoration brush ---------------------------------------------------------------------------

WVHDecoBrush::WVHDecoBrush(editor::EditorMain* owner, LevelBrushHost& host)
    : WVHObjectBrush(owner, host, "deco", DRAW_DECO_DEBUG) {}

void WVHDecoBrush::OnEnter() { ShowPicker("Decos", ObjectKindNames<WVHDecoData>()); }

// Works as for props, but without a group: the decoration joins the level while still in hand, so
// cancelling has to request its removal.
void WVHDecoBrush::CreateObject() {
    if (WVHObj* previous = m_Held.Get()) previous->RequestRemove();
    m_Held.Reset();
    m_Moving = false;
    if (!m_Level) return;
    std::unique_ptr<WVHObj> made = WVHObj::CreateFromName("DECO", m_Level, m_KindName);
    if (!made) return;
    m_Held = made.get();
    m_Level->AddObject(std::move(made));
}

// ---- Actor brush --------------------------------------------------------------------------------

WVHActorBrush::WVHActorBrush(editor::EditorMain* owner, LevelBrushHost& host)
    : WVHObjectBrush(owner, host, "actor", DRAW_ACTOR_DEBUG) {
    // Within the constructor this virtual call reaches this class's own OnEnter, so the picker
    // opens as soon as the brush is made.
    OnEnter();
}

void WVHActorBrush::OnEnter() { ShowPicker("Actors", ObjectKindNames<WVHActorData>()); }

void WVHActorBrush::CreateObject() {
    // The previous new actor never joined the level: it is deleted outright.
    m_OwnedHeld.reset();
    m_Held.Reset();
    m_Moving = false;
    if (!m_Level) return;
    m_OwnedHeld = WVHObj::CreateFromName("ACTOR", m_Level, m_KindName);
    // The actor stays outside the level's list until OnLeftPress adds it. If creation fails, both
    // members are empty and the next press picks up an existing actor instead.
    m_Held = m_OwnedHeld.get();
}

}  // namespace wvh
