#pragma once
// wvh::WVHLevel: the running level as its scene objects, their actions and logics see it.
// The level's side derives the real level from it (and a game may derive further); tests
// use a stand-in. What objects read every frame (grid, tile size, view, zoom, time scale,
// paused flag, tint, the object list) are plain values kept here; everything the level
// decides is a virtual operation.
//
// The level owns its objects. It deletes every object whose remove request is set and whose
// CanRemove answers true, ticks the objects from the back of its list, draws them in the
// order of their sort depth (shadows, then objects), writes those answering CanSave, calls
// Pause and Resume on all of them, and OnStartCutscene and OnEndCutscene on actors and props.
// Objects added or removed while the list is walked wait for the end of the walk
// (num::SafeObjectList).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/containers/safe_object_list.h"
#include "engine/core/math/vector.h"
#include "engine/core/names/hashed_lists.h"
#include "engine/core/names/name_hash.h"
#include "wvh/objects/neighbours/wvh_waypoint.h"

namespace wvh {

class WVHAction;
class WVHActor;
class WVHController;
class WVHCutsceneManager;
class WVHDeco;
class WVHEventManager;
class WVHGameUI;
class WVHGraph;
class WVHObj;
class WVHProp;
class WVHTile;

class WVHLevel {
public:
    using ObjectList = num::SafeObjectList<WVHObj>;
    // A click watch's callback: the user data and the clicked prop.
    using ClickWatch = void (*)(void* userData, WVHProp* prop);

    WVHLevel();
    // Deletes the objects; stops being the current level.
    virtual ~WVHLevel();
    WVHLevel(const WVHLevel&) = delete;
    WVHLevel& operator=(const WVHLevel&) = delete;

    // The running level, or null; what code without a level at hand (the UI scale step)
    // reads. The level's side sets it when a level starts.
    static WVHLevel* GetCurrent() { return s_current; }
    static void SetCurrent(WVHLevel* level) { s_current = level; }

    // ---- Values the objects read -------------------------------------------------------
    const std::string& GetStageName() const { return m_stageName; }
    const math::Vec2& GetGridOrigin() const { return m_gridOrigin; }
    // Screen units.
    float GetTileWidth() const { return m_tileWidth; }
    float GetTileHeight() const { return m_tileHeight; }
    float GetZoom() const { return m_zoom; }
    const math::Vec2& GetViewOffset() const { return m_viewOffset; }
    float GetViewScale() const { return m_viewScale; }
    // Applied to walking time.
    float GetTimeScale() const { return m_timeScale; }
    // Set while the level is paused for a popup.
    bool IsPaused() const { return m_paused; }
    // ARGB, 0 for none.
    uint32_t GetSceneTint() const { return m_sceneTint; }
    ObjectList& GetObjects() { return m_objects; }
    const ObjectList& GetObjects() const { return m_objects; }

    // Each may be none.
    virtual WVHController* GetController() const = 0;
    virtual WVHGameUI* GetHUD() const = 0;
    virtual WVHCutsceneManager* GetCutsceneManager() const = 0;
    virtual WVHEventManager* GetEventManager() const = 0;
    virtual WVHGraph* GetGraph() const = 0;

    // ---- Objects -----------------------------------------------------------------------
    // Calls every object's Pause or Resume and sets or clears the paused flag.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void HandleObjectClick(const math::Vec2& point) = 0;
    // The first live actor whose Actors entry has the name's hash; when none and create is
    // set, an "ACTOR" object of that type made through the object factory and added; null
    // when none may or can be made.
    virtual WVHActor* FindActor(const std::string& name, bool create) = 0;
    // The live actor of that actor group; among several, the one with the fewest groups.
    virtual WVHActor* FindActorInGroup(const std::string& group) = 0;
    // Clears the level's reference to the actor when it is that one.
    virtual void ForgetActor(WVHActor* actor) = 0;
    // The most recently added object whose data name matches, case ignored; null if none.
    virtual WVHObj* FindObjectByName(const std::string& name) = 0;
    // The objects whose data name equals the text exactly.
    virtual void FindObjectsByName(const std::string& name, std::vector<WVHObj*>& out) = 0;
    // The props whose current kind name has the name's hash; with initialKind also those
    // whose kind at their first initialisation had it.
    virtual void FindPropsByName(const std::string& name, std::vector<WVHProp*>& out, bool initialKind) = 0;
    virtual void FindPropsByLogic(const std::string& keyword, std::vector<WVHProp*>& out) = 0;
    virtual void FindPropsGrantingItem(const std::string& item, std::vector<WVHProp*>& out) = 0;
    virtual void FindDecosByName(const std::string& name, std::vector<WVHDeco*>& out) = 0;
    virtual void GetCutsceneHiddenProps(std::vector<WVHProp*>& out) = 0;
    virtual void GetPropsAtTile(int32_t x, int32_t y, std::vector<WVHProp*>& out) = 0;

    // ---- Tiles and waypoints -------------------------------------------------------------
    // Null outside the grid.
    virtual WVHTile* GetTile(int32_t x, int32_t y) = 0;
    // "BASIC", "QUEUE_SPOT", "EXITS" or "CUTSCENE"; null for another name.
    virtual WVHWPList* GetWaypoints(const std::string& kind) = 0;
    // Among the queue spots of the kind, the one with the fewest queued actors; with
    // openOnly only when its queue is shorter than the stage's MaxQueue. Null if none.
    virtual WVHWP* FindQueueSpot(const std::string& kind, bool openOnly) = 0;

    // ---- Syncs, flags, conditions ----------------------------------------------------------
    // One more arrival at the named meeting, or a new one with one arrival.
    virtual void JoinSync(const std::string& name, int32_t expected) = 0;
    // True when no such meeting exists, or when its arrivals reached the expected count (the
    // meeting is then removed).
    virtual bool CheckSync(const std::string& name) = 0;
    // 1 adds the flag when absent, 0 removes it.
    virtual void SetFlag(const std::string& flag, int32_t value) = 0;
    virtual bool HasFlag(const std::string& flag) const = 0;
    // "!=", "=", "<", "<=", ">", ">="; another operator logs at BADDATA and answers false.
    virtual bool CompareInteger(int32_t a, int32_t b, const std::string& op) = 0;
    virtual bool EvaluateVariable(const std::string& variable, const std::string& op, const std::string& value) = 0;
    virtual bool EvaluateBinaryCondition(const KeyedName& condition) = 0;
    virtual void AddScore(int32_t points, bool silver) = 0;

    // ---- Clicks, attention, tips ----------------------------------------------------------
    // A click on an object whose data name has that hash marks the action done and
    // interrupted and drops the wait (the first matching wait only).
    virtual void AddClickWait(WVHAction* action, const std::string& objectName) = 0;
    // A click on an object of that name calls the callback with the clicked prop and drops
    // the watch.
    virtual void AddClickWatch(void* userData, ClickWatch callback, const std::string& objectName) = 0;
    // An empty name switches the attention marker off.
    virtual void SetAttention(const std::string& objectName) = 0;
    virtual void TriggerTipPopup(const std::string& tip, int32_t a, int32_t b, void* c, void* d, WVHObj* owner) = 0;
    virtual void CloseTipPopup() = 0;

    // ---- State -------------------------------------------------------------------------------
    virtual bool IsCutscenePlaying() const = 0;
    // Actors create no logics while editing.
    virtual bool IsEditing() const = 0;
    virtual bool IsPassed() const = 0;
    virtual bool SetStage(const std::string& stage) = 0;
    virtual bool SetStageTemporary(const std::string& level, const std::string& waypoints) = 0;
    virtual void RestoreStage() = 0;
    virtual void ResetActors(bool skipped) = 0;
    virtual bool LoadPropDiff(const std::string& file) = 0;
    virtual void DoRestartLevel() = 0;

protected:
    std::string m_stageName;
    math::Vec2 m_gridOrigin{0.0f, 0.0f};
    float m_tileWidth = 0.0f;
    float m_tileHeight = 0.0f;
    float m_zoom = 1.0f;
    math::Vec2 m_viewOffset{0.0f, 0.0f};
    float m_viewScale = 1.0f;
    float m_timeScale = 1.0f;
    bool m_paused = false;
    uint32_t m_sceneTint = 0;
    ObjectList m_objects;

private:
    static inline WVHLevel* s_current = nullptr;
};

}  // namespace wvh
