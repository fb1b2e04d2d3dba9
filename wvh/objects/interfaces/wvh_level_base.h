#pragma once
// wvh::WVHLevelBase: the running level as its scene objects, their actions and logics see it.
// The level's side derives the real level, wvh::WVHLevel, from it (and a game derives
// further); tests use a stand-in. What objects read every frame (grid, tile size, view, zoom, time scale,
// paused flag, tint, the object list) are plain values kept here; everything the level
// decides is a virtual operation.
//
// The level owns the objects added to it (deleting each once) and only borrows those lent to
// it. It removes every object whose remove request is set and whose CanRemove answers true, ticks the objects from the back of its list, draws them in the
// order of their sort depth (shadows, then objects), writes those answering CanSave, calls
// Pause and Resume on all of them, and OnStartCutscene and OnEndCutscene on actors and props.
// Objects added or removed while the list is walked wait for the end of the walk
// (num::SafeObjectList).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/safe_object_list.h"
#include "engine/core/math/vector.h"
#include "engine/core/names/hashed_lists.h"
#include "engine/core/names/name_hash.h"
#include "wvh/objects/interfaces/wvh_popup_callback.h"
#include "wvh/objects/interfaces/wvh_wp_base.h"

namespace wvh {

class WVHAction;
class WVHActor;
class WVHBubbleBase;
class WVHControllerBase;
class WVHCutsceneManager;
class WVHDeco;
class WVHEventManager;
class WVHGameUIBase;
class WVHGraphBase;
class WVHObj;
class WVHProp;
class WVHTileBase;

class WVHLevelBase {
public:
    using ObjectList = num::SafeObjectList<WVHObj>;
    // A click watch's callback: the user data and the clicked prop.
    using ClickWatch = void (*)(void* userData, WVHProp* prop);
    // What a tip popup calls when it closes: the user data, the closing event (14) and no
    // widget.
    using TipCallback = WVHPopupCallback::Method;

    WVHLevelBase();
    // Deletes the objects; stops being the current level.
    virtual ~WVHLevelBase();
    WVHLevelBase(const WVHLevelBase&) = delete;
    WVHLevelBase& operator=(const WVHLevelBase&) = delete;

    // The running level, or null; what code without a level at hand (the UI scale step)
    // reads. The level's side sets it when a level starts.
    static WVHLevelBase* GetCurrent() { return s_current; }
    static void SetCurrent(WVHLevelBase* level) { s_current = level; }

    // ---- Values the objects read -------------------------------------------------------
    const std::string& GetStageName() const { return m_StageName; }
    const math::Vec2& GetGridOrigin() const { return m_GridOrigin; }
    // Screen units.
    float GetTileWidth() const { return m_TileWidth; }
    float GetTileHeight() const { return m_TileHeight; }
    float GetZoom() const { return m_Zoom; }
    const math::Vec2& GetViewOffset() const { return m_ViewOffset; }
    float GetViewScale() const { return m_ViewScale; }
    // Applied to walking time.
    float GetTimeScale() const { return m_TimeScale; }
    // Kept within 0 to 100.
    void SetTimeScale(float factor);
    // Set while the level is paused for a popup.
    bool IsPaused() const { return m_Paused; }
    // ARGB, 0 for none.
    uint32_t GetSceneTint() const { return m_SceneTint; }
    void SetSceneTint(uint32_t argb) { m_SceneTint = argb; }
    ObjectList& GetObjects() { return m_Objects; }
    const ObjectList& GetObjects() const { return m_Objects; }
    // Into the object list (deferred while the list is walked); nothing for none. The level
    // owns the object from here and deletes it once: when it is removed, or with the level.
    void AddObject(std::unique_ptr<WVHObj> object);
    // Into the object list like AddObject, but the caller keeps the object: the level never
    // deletes it, and the caller takes it out of the list (GetObjects().Remove) before it dies.
    void LendObject(WVHObj* object);

    // Each may be none.
    virtual WVHControllerBase* GetController() const = 0;
    virtual WVHGameUIBase* GetHUD() const = 0;
    virtual WVHCutsceneManager* GetCutsceneManager() const = 0;
    virtual WVHEventManager* GetEventManager() const = 0;
    virtual WVHGraphBase* GetGraph() const = 0;

    // ---- Objects -----------------------------------------------------------------------
    // Calls every object's Pause or Resume and sets or clears the paused flag.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // The first actor not flagged for removal whose Actors entry has the name's hash; when
    // none and create is set, an "ACTOR" object of that type made through the object factory
    // and added; null when none may or can be made.
    virtual WVHActor* FindActor(const names::HashedName& name, bool create) = 0;
    // The actor of that actor group; among several, the one with the fewest groups.
    virtual WVHActor* FindActorInGroup(const names::HashedName& group) = 0;
    // An object is being destroyed: the level drops every reference it keeps to it (the
    // object under the pointer, a followed actor). Answers the object.
    virtual WVHObj* OnObjectRemoved(WVHObj* object) = 0;
    // The most recently added object whose data name matches, case ignored; null if none.
    virtual WVHObj* FindObjectByName(const std::string& name) = 0;
    // The objects whose data name equals the text exactly.
    virtual void FindObjectsByName(const std::string& name, std::vector<WVHObj*>& out) = 0;
    // The props whose current kind name has the name's hash; with initialKind also those
    // whose kind at their first initialisation had it.
    virtual void FindPropsByName(const names::HashedName& name, std::vector<WVHProp*>& out, bool initialKind) = 0;
    virtual void FindPropsByLogic(const names::HashedName& logic, std::vector<WVHProp*>& out) = 0;
    virtual void FindPropsGrantingItem(const names::HashedName& item, std::vector<WVHProp*>& out) = 0;
    virtual void FindDecosByName(const names::HashedName& name, std::vector<WVHDeco*>& out) = 0;
    virtual void GetCutsceneHiddenProps(std::vector<WVHProp*>& out) = 0;
    virtual void GetPropsAtTile(int32_t x, int32_t y, std::vector<WVHProp*>& out) = 0;

    // ---- Tiles and waypoints -------------------------------------------------------------
    // Null outside the grid.
    virtual WVHTileBase* GetTile(int32_t x, int32_t y) = 0;
    // "QUEUE_SPOT", "EXITS" or "CUTSCENE"; any other name, "BASIC" among them, the basic list.
    virtual WVHWPList& GetWaypoints(const names::HashedName& kind) = 0;
    // Among the queue spots of the kind's list, the one with the fewest queued actors (the
    // earlier on a tie); with emptyOnly only when nobody is queued there, otherwise only when
    // its queue is shorter than the stage's MaxQueue. Null if none, and without a controller
    // or a stage.
    virtual WVHWPBase* FindQueueSpot(const names::HashedName& kind, bool emptyOnly) = 0;

    // ---- Syncs, flags, conditions ----------------------------------------------------------
    // One more arrival at the named meeting, or a new one with one arrival.
    virtual void JoinSync(const names::HashedName& name, int32_t expected) = 0;
    // True when no such meeting exists, or when its arrivals reached the expected count (the
    // meeting is then removed).
    virtual bool CheckSync(const names::HashedName& name) = 0;
    // On adds the flag when absent, off removes it.
    virtual void SetFlag(const names::HashedName& flag, bool on) = 0;
    virtual bool HasFlag(const names::HashedName& flag) const = 0;
    // "!=", "=", "<", "<=", ">", ">="; another operator logs at BADDATA and answers false.
    virtual bool CompareInteger(int32_t a, int32_t b, const std::string& op);
    // "score" and "time_percent" (the controller's score and level clock, compared with the
    // constant), "inventory_full" and "!inventory_full"; a blank or unknown variable, or a
    // comparison without operator or constant, logs at BADDATA and answers false. Without a
    // controller every variable reads false (an inventory not full).
    virtual bool EvaluateVariable(const std::string& variable, const std::string& op, const std::string& value);
    // EXIST[name], NOT_EXIST[name] (FindObjectByName), FLAG[name], NOT_FLAG[name]; another
    // keyword logs at BADDATA and answers false.
    virtual bool EvaluateBinaryCondition(const names::KeyedName& condition);
    virtual void AddScore(int32_t points, bool silver) = 0;

    // ---- Clicks, attention, tips ----------------------------------------------------------
    // A click on the level's objects (screen position), as the level handles it outside a
    // cutscene; a playing cutscene passes on the clicks it does not use.
    virtual void HandleObjectClick(const math::Vec2& point) = 0;
    // A click on an object whose data name has that hash marks the action done and
    // interrupted and drops the wait (the first matching wait only).
    virtual void WaitForClick(WVHAction* action, const names::HashedName& objectName) = 0;
    // A click on an object of that name calls the callback with the clicked prop and drops
    // the watch.
    virtual void AddClickCallback(void* userData, ClickWatch callback, const names::HashedName& objectName) = 0;
    // An empty name switches the attention marker off.
    virtual void SetAttention(const std::string& objectName) = 0;
    // Opens the tip popup for the named TutorialTips entry; the objects pass (tip, true, none,
    // none, none, themselves). A target replaces the tip's own attention object.
    virtual void TriggerTipPopup(const std::string& tip, bool checkShown, WVHObj* target, void* userData,
                                 TipCallback callback, WVHObj* context) = 0;
    // Closes the tip popup when it is open (the script's "end_tip").
    virtual void EndTip() { CloseTipPopup(); }
    // Closes the tip popup when there is one; every popup calls it when it opens.
    virtual void CloseTipPopup() = 0;
    // A hint-arrow sequence over one object, on request of its kind.
    virtual void ShowObjectHint(WVHObj* object) = 0;
    // One step of the level event, when the level has an event manager.
    virtual void AdvanceEvent() = 0;

    // ---- State -------------------------------------------------------------------------------
    virtual bool IsCutscenePlaying() const = 0;
    // Whether the shop's day runs, which what waits for the customers (the cat's patience)
    // waits for too: here, neither paused nor in a cutscene; the running level also asks
    // for its play mode with no tip open.
    virtual bool IsDayRunning() const { return !IsPaused() && !IsCutscenePlaying(); }
    // Actors create no logics while editing.
    virtual bool IsEditing() const = 0;
    // The controller's score reaches the first star's.
    virtual bool IsGoalReached() const = 0;
    virtual bool SetStage(const std::string& stage) = 0;
    // Another level file for a cutscene's scene, and back to the level's own.
    virtual bool SetStageTemporary(const std::string& level, const std::string& waypoints) = 0;
    virtual bool RestoreScene() = 0;
    // The stage's actors back to their waypoints; answers how many.
    virtual int32_t ResetActors(bool place) = 0;
    virtual bool LoadPropDiff(const std::string& file) = 0;
    // The level restarts at the end of its next update (the data reload asks for it).
    virtual void RequestRestart() = 0;
    virtual bool DoRestartLevel() = 0;

    // A new emote bubble made for this level (emotes and alerts); none where the level's
    // side makes none.
    virtual std::unique_ptr<WVHBubbleBase> CreateBubble();
    // The action is going away: the click waits registered for it are dropped, so that no
    // later click marks a destroyed action done. Nothing here; a level that keeps click waits
    // drops them (a level being destroyed reaches this base version from its objects).
    virtual void RemoveClickWait(WVHAction* action) {}

protected:
    std::string m_StageName;
    math::Vec2 m_GridOrigin{0.0f, 0.0f};
    float m_TileWidth = 0.0f;
    float m_TileHeight = 0.0f;
    float m_Zoom = 1.0f;
    math::Vec2 m_ViewOffset{0.0f, 0.0f};
    float m_ViewScale = 1.0f;
    float m_TimeScale = 1.0f;
    bool m_Paused = false;
    uint32_t m_SceneTint = 0;
    ObjectList m_Objects;

private:
    static inline WVHLevelBase* s_current = nullptr;
};

}  // namespace wvh
