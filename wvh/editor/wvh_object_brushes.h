#pragma once
// The level editor's object brushes: WVHPropBrush, WVHDecoBrush and WVHActorBrush place,
// move, layer, hide and delete the level's props, decorations and actors. They share
// WVHObjectBrush:
//
//   Enter: the kind picker (sorted names of the kind's table; the actor brush opens it at
//          creation too); a choice makes a new object of that kind that follows the cursor
//   left press: places the held object on the tile under the cursor (a new one is followed
//          by a fresh copy of the same kind), or picks up the object under the cursor
//   right click: marks the object under the cursor for removal (never consumed)
//   Up/Down held: the held object's height (0 to 10 tile heights)
//   Left/Right held, wheel: its sideways offset (within two tile widths either way)
//   Esc: lets go (a moved object goes back, a new one is removed)
//   A/Q: the held object one place earlier/later among the objects of equal sort depth
//   key 192: hides the object under the cursor; Tab shows every hidden one again
//
// The prop brush adds W/S (the prop group, GroupA to GroupY, shared by every prop brush of
// the process) and PageUp/PageDown (its picker by 20 rows). While a brush lives, its kind's
// debug-drawing switch is on; the brush gives it back its earlier value when it goes.
//
// Positions: the cursor's world point is the editor's ScreenToWorld; tiles come from the
// host. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/core/names/name_hash.h"
#include "engine/editor/editor_brush.h"
#include "wvh/objects/wvh_obj_ref.h"

namespace wvh {

class LevelBrushHost;
class WVHLevel;
class WVHTextSelect;
class WVHTile;

class WVHObjectBrush : public editor::EditorBrush {
public:
    static constexpr const char* kHelp =
        "ENTER: object palette\nLMB: place/select object, RMB: delete object\nesc: clear brush/reset object\nup/down: "
        "bump object up/down\nleft/right: bump object left/right\nq/a: change object layering (same "
        "sort-offset)\n~: hide mouseover obj of brush type\ntab: unhide all\n";
    // Seconds between two looks for the object under the cursor.
    static constexpr float kHoverPeriod = 1.0f / 120.0f;
    // Offset limits in tiles: height 0 to 10 tile heights, sideways two tile widths either way.
    static constexpr float kMaxLiftTiles = 10.0f;
    static constexpr float kMaxShiftTiles = 2.0f;

    static constexpr int32_t kKeyTab = 9;
    static constexpr int32_t kKeyEsc = 27;
    static constexpr int32_t kKeyA = 65;
    static constexpr int32_t kKeyQ = 81;
    static constexpr int32_t kKeyHide = 192;

    // kindKey: "prop", "deco" or "actor"; debugSwitch: the index of the switch the brush holds on.
    WVHObjectBrush(editor::EditorMain* owner, LevelBrushHost& host, const std::string& kindKey, int debugSwitch);
    // Shows the hidden objects again, lets go of the held object (a moved one goes back, a new
    // one is removed), un-highlights the hover object and gives the switch back.
    ~WVHObjectBrush() override;

    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    void Tick(float dt) override;
    void OnLeftPress() override;
    bool OnRightClick(const math::Vec2& position) override;
    void StepLayer(int step) override;
    bool OnKeyDown(int32_t key) override;
    void StepRotation(int32_t step) override;
    void OnPickerSelect(const std::string& name) override;

    // ---- State ----
    WVHObj* GetHeld() const { return m_Held.Get(); }
    bool IsMoving() const { return m_Moving; }
    WVHObj* GetHover() const { return m_Hover.Get(); }
    const std::string& GetKindName() const { return m_KindName; }
    const names::HashedName& GetKindKey() const { return m_KindKey; }
    size_t CountHidden() const { return m_Hidden.size(); }

protected:
    // Makes the next held object of the chosen kind.
    virtual void CreateObject() = 0;
    // Opens the kind picker filled with the names, sorted; null when none opened.
    WVHTextSelect* ShowPicker(const std::string& title, const std::vector<std::string>& names);

    // The first object of the brush's kind under the cursor (not the held one), in the
    // level's draw order; null if none.
    WVHObj* FindUnderCursor() const;
    bool IsOfKind(const WVHObj* object) const;
    bool IsInLevel(const WVHObj* object) const;
    // A moved object gets its tile and offsets back; a new one is removed; nothing is held after.
    void LetGoOfHeld();
    // The held object one place earlier (-1) or later (+1) among those of its sort depth.
    void Relayer(int direction);
    void SetHover(WVHObj* object);
    // Places the held object on the tile with its offsets and updates it.
    void PlaceHeld(const WVHTile& tile);

    LevelBrushHost& m_Host;
    WVHLevel* m_Level;
    names::HashedName m_KindKey;
    WVHObjRef m_Held;
    // A new actor is the brush's until it is placed.
    std::unique_ptr<WVHObj> m_OwnedHeld;
    std::string m_KindName;
    int32_t m_StartColumn = 0;
    int32_t m_StartRow = 0;
    bool m_Moving = false;
    WVHObjRef m_Hover;
    float m_StartYOffset = 0.0f;
    float m_StartXOffset = 0.0f;
    math::Counter m_HoverTimer;
    std::vector<WVHObjRef> m_Hidden;
    bool m_SavedSwitch = false;
    int m_Switch;
};

class WVHPropBrush : public WVHObjectBrush {
public:
    static constexpr int32_t kGroupCount = 25;
    static constexpr int32_t kPageRows = 20;
    static constexpr int32_t kKeyPageUp = 33;
    static constexpr int32_t kKeyPageDown = 34;
    static constexpr int32_t kKeyS = 83;
    static constexpr int32_t kKeyW = 87;

    WVHPropBrush(editor::EditorMain* owner, LevelBrushHost& host);

    void OnEnter() override;
    bool OnKeyDown(int32_t key) override;
    // The process-wide group index steps (wrapping within GroupA..GroupY); a held prop joins
    // the group.
    void SetGroup(int32_t step);
    const std::string& GetGroupName() const { return m_GroupName; }

    // The group index every prop brush shares (0 = GroupA).
    static int32_t GetGroupIndex() { return s_GroupIndex; }
    static void SetGroupIndex(int32_t index) { s_GroupIndex = index; }

protected:
    void CreateObject() override;

private:
    // The picker this brush opened while the editor still has it; null otherwise.
    WVHTextSelect* OpenPicker() const;

    std::string m_GroupName;
    WVHTextSelect* m_Picker = nullptr;

    static inline int32_t s_GroupIndex = 0;
};

class WVHDecoBrush : public WVHObjectBrush {
public:
    WVHDecoBrush(editor::EditorMain* owner, LevelBrushHost& host);
    void OnEnter() override;

protected:
    void CreateObject() override;
};

class WVHActorBrush : public WVHObjectBrush {
public:
    // Opens the actor picker at once.
    WVHActorBrush(editor::EditorMain* owner, LevelBrushHost& host);
    void OnEnter() override;

protected:
    void CreateObject() override;
};

}  // namespace wvh
