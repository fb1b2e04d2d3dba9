#pragma once
// A stand-in for the running level, for the scene-object tests: it implements the level's
// operations that objects and actions use, with the least behaviour that lets tests run.
//
// - The tile grid comes from a Lua layout file:
//
//     Layout = {
//         OriginX = 0.1, OriginY = 0.2, TileWidth = 0.05, TileHeight = 0.04,
//         -- rows split at "|": a digit is the walk cost (0: not walkable), "x" a blocked tile
//         Tiles = "1111|1x01|1111",
//         MaxQueue = 3, QueueDir = "up",
//         -- Kind "QUEUE_SPOT", "EXITS", "CUTSCENE"; any other is a basic waypoint
//         Waypoints = { { Kind = "QUEUE_SPOT", x = 1, y = 2, Number = 4 }, ... },
//     }
//
// - Objects live in the level's SafeObjectList; Update deletes those that asked to be
//   removed (when CanRemove agrees) and ticks the rest from the back, changes made meanwhile
//   waiting for the end of the walk.
// - FindActor creates through the object factory; flags and sync meetings as the level
//   keeps them; a breadth-first path pool stands in for the path solver.
// - Controller, HUD, cutscene and event managers are none unless a test sets them; a cutscene
//   plays while the installed cutscene manager has one.
// - Scene changes, scene restores and object clicks are recorded for tests to read.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/script/read_lua.h"
#include "wvh/objects/interfaces/wvh_graph_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/interfaces/wvh_tile_base.h"
#include "wvh/objects/interfaces/wvh_wp_base.h"

namespace testsupport {

class StandInLevel;

// A waypoint; queue spots keep their queue.
class StandInWaypoint : public wvh::WVHWPBase {
public:
    StandInWaypoint(const StandInLevel& level, int32_t x, int32_t y, int32_t number, int32_t kind)
        : WVHWPBase(x, y, number, kind), m_level(level) {}

    void AddToQueue(wvh::WVHActor* actor) override;
    void RemoveFromQueue(wvh::WVHActor* actor) override;
    void GetQueuePosition(wvh::WVHActor* actor, int32_t& tileX, int32_t& tileY) const override;
    bool IsFirstInQueue(const wvh::WVHActor* actor) const override;
    int32_t GetQueueLength() const override { return static_cast<int32_t>(m_queue.size()); }

private:
    const StandInLevel& m_level;
    std::vector<wvh::WVHActor*> m_queue;
};

// A path found breadth-first over the walkable, unblocked tiles (four neighbours; the start
// tile itself may be anything).
class StandInPath : public wvh::WVHTilePathBase {
public:
    explicit StandInPath(StandInLevel& level) : m_level(level) {}

    bool Solve(wvh::WVHTileBase* start, wvh::WVHTileBase* goal) override;
    bool SolveXY(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY) override;
    wvh::WVHTileBase* GetCurrentTile() override;
    void Advance() override;
    void DrawDebug(const math::Vec2& offset, float scale) override {}

    // The route, start tile first; empty before a successful Solve.
    const std::vector<wvh::WVHTileBase*>& Tiles() const { return m_tiles; }
    // Solve again from the current tile to the last goal.
    bool SolveAgain();

private:
    StandInLevel& m_level;
    std::vector<wvh::WVHTileBase*> m_tiles;
    size_t m_index = 0;
    wvh::WVHTileBase* m_Goal = nullptr;
};

class StandInGraph : public wvh::WVHGraphBase {
public:
    explicit StandInGraph(StandInLevel& level) : m_level(level) {}

    wvh::WVHTilePathBase* CreatePath() override;
    void DestroyPath(wvh::WVHTilePathBase* path) override;
    void ResolveAllPaths() override;
    size_t CountPaths() const { return m_paths.size(); }

private:
    StandInLevel& m_level;
    std::vector<std::unique_ptr<StandInPath>> m_paths;
};

class StandInLevel : public wvh::WVHLevelBase {
public:
    StandInLevel();
    ~StandInLevel() override;

    // Reads the layout file (see above); false, with the grid left empty, when it does not
    // run or has no Tiles.
    bool LoadLayout(const std::string& path);
    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetMaxQueue() const { return m_maxQueue; }
    // The tile step of a queue: (0, -1) for "up", (0, 1) "down", (-1, 0) "left", (1, 0) "right".
    void GetQueueDirection(int32_t& dx, int32_t& dy) const;

    // What tests set.
    void SetZoom(float zoom) { m_Zoom = zoom; }
    void SetView(const math::Vec2& offset, float scale) {
        m_ViewOffset = offset;
        m_ViewScale = scale;
    }
    void SetGrid(const math::Vec2& origin, float tileWidth, float tileHeight);
    void SetHUD(wvh::WVHGameUIBase* hud) { m_hud = hud; }
    void SetEditing(bool on) { m_editing = on; }
    // Not owned; none by default.
    void SetController(wvh::WVHControllerBase* controller) { m_Controller = controller; }
    // Not owned; a test takes it off again before it destroys the manager.
    void SetCutsceneManager(wvh::WVHCutsceneManager* manager) { m_cutsceneManager = manager; }
    void SetEventManager(wvh::WVHEventManager* events) { m_eventManager = events; }
    void SetGoalReached(bool reached) { m_GoalReached = reached; }
    void SetStageName(const std::string& stage) { m_StageName = stage; }

    // Deletes the objects that asked to be removed and answer CanRemove, then ticks every
    // object from the back of the list; changes requested meanwhile are applied at the end.
    void Update(float dt);

    // wvh::WVHLevelBase.
    wvh::WVHControllerBase* GetController() const override { return m_Controller; }
    wvh::WVHGameUIBase* GetHUD() const override { return m_hud; }
    wvh::WVHCutsceneManager* GetCutsceneManager() const override { return m_cutsceneManager; }
    wvh::WVHEventManager* GetEventManager() const override { return m_eventManager; }
    wvh::WVHGraphBase* GetGraph() const override { return m_Graph.get(); }
    void Pause() override;
    void Resume() override;
    wvh::WVHActor* FindActor(const names::HashedName& name, bool create) override;
    // The first actor of the level whose record lists the group.
    wvh::WVHActor* FindActorInGroup(const names::HashedName& group) override;
    wvh::WVHObj* OnObjectRemoved(wvh::WVHObj* object) override { return object; }
    wvh::WVHObj* FindObjectByName(const std::string& name) override;
    void FindObjectsByName(const std::string& name, std::vector<wvh::WVHObj*>& out) override;
    // Props by their data name (the kind they were made as), and by their kind's logic keyword.
    void FindPropsByName(const names::HashedName& name, std::vector<wvh::WVHProp*>& out, bool initialKind) override;
    void FindPropsByLogic(const names::HashedName& logic, std::vector<wvh::WVHProp*>& out) override;
    // The props whose kind grants the item.
    void FindPropsGrantingItem(const names::HashedName& item, std::vector<wvh::WVHProp*>& out) override;
    // The decorations of the object list whose data name (their kind) has the name's hash.
    void FindDecosByName(const names::HashedName& name, std::vector<wvh::WVHDeco*>& out) override;
    // The props whose kind hides during cutscenes.
    void GetCutsceneHiddenProps(std::vector<wvh::WVHProp*>& out) override;
    void GetPropsAtTile(int32_t x, int32_t y, std::vector<wvh::WVHProp*>& out) override;
    wvh::WVHTileBase* GetTile(int32_t x, int32_t y) override;
    wvh::WVHWPList& GetWaypoints(const names::HashedName& kind) override;
    wvh::WVHWPBase* FindQueueSpot(const names::HashedName& kind, bool emptyOnly) override;
    void JoinSync(const names::HashedName& name, int32_t expected) override;
    bool CheckSync(const names::HashedName& name) override;
    void SetFlag(const names::HashedName& flag, bool on) override;
    bool HasFlag(const names::HashedName& flag) const override;
    void AddScore(int32_t points, bool silver) override { m_Score += points; }
    // Click waits and watches are kept for tests to read; clicks do not reach them yet.
    void WaitForClick(wvh::WVHAction* action, const names::HashedName& objectName) override;
    void AddClickCallback(void* userData, ClickWatch callback, const names::HashedName& objectName) override;
    void SetAttention(const std::string& objectName) override { m_attention = objectName; }
    void TriggerTipPopup(const std::string& tip, bool, wvh::WVHObj*, void*, TipCallback, wvh::WVHObj*) override {
        m_tip = tip;
    }
    void CloseTipPopup() override { m_tip.clear(); }
    void ShowObjectHint(wvh::WVHObj* object) override { m_hinted = object; }
    void AdvanceEvent() override {}
    bool IsCutscenePlaying() const override;
    bool IsEditing() const override { return m_editing; }
    bool IsGoalReached() const override { return m_GoalReached; }
    bool SetStage(const std::string& stage) override;
    // Records "level|waypoints" and answers true.
    bool SetStageTemporary(const std::string& level, const std::string& waypoints) override;
    // Records "restore" among the scene changes.
    bool RestoreScene() override;
    void HandleObjectClick(const math::Vec2& point) override { m_objectClicks.push_back(point); }
    int32_t ResetActors(bool) override { return 0; }
    bool LoadPropDiff(const std::string&) override { return false; }
    void RequestRestart() override {}
    bool DoRestartLevel() override { return false; }

    int32_t GetScore() const { return m_Score; }
    const std::string& GetAttention() const { return m_attention; }
    const std::string& GetTip() const { return m_tip; }
    wvh::WVHObj* GetHintedObject() const { return m_hinted; }
    size_t CountClickWaits() const { return m_clickWaits.size(); }
    size_t CountClickWatches() const { return m_clickWatches.size(); }
    const std::vector<std::string>& GetSceneChanges() const { return m_sceneChanges; }
    const std::vector<math::Vec2>& GetObjectClicks() const { return m_objectClicks; }

    // ---- click watches ----
    // A click on the prop reaches the first watch of its data name, which is dropped before
    // its callback runs; false when no watch has that name.
    bool ClickWatchedProp(wvh::WVHProp* prop);
    // ---- waits and syncs ----
    void RemoveClickWait(wvh::WVHAction* action) override;
    // A click on an object of that name reaches the first click wait registered for it: its
    // action is marked done and interrupted and the wait dropped. False when none waits.
    bool DeliverClickWait(const names::HashedName& objectName);

private:
    struct Sync {
        int32_t arrivals = 0;
        int32_t expected = 0;
    };
    struct ClickWaitEntry {
        wvh::WVHAction* action;
        int32_t nameHash;
    };
    struct ClickWatchEntry {
        void* userData;
        ClickWatch callback;
        int32_t nameHash;
    };

    void ReadWaypoints(script::ReadLua& reader);

    int32_t m_columns = 0;
    int32_t m_rows = 0;
    std::vector<wvh::WVHTileBase> m_tiles;  // row after row
    wvh::WVHWPList m_waypoints[wvh::WVHWPBase::kKindCount];
    int32_t m_maxQueue = 3;
    std::string m_queueDir = "up";
    std::unique_ptr<StandInGraph> m_Graph;
    wvh::WVHGameUIBase* m_hud = nullptr;
    wvh::WVHControllerBase* m_Controller = nullptr;
    std::vector<int32_t> m_flags;  // name hashes
    std::map<int32_t, Sync> m_syncs;
    std::vector<ClickWaitEntry> m_clickWaits;
    std::vector<ClickWatchEntry> m_clickWatches;
    int32_t m_Score = 0;
    std::string m_attention;
    std::string m_tip;
    wvh::WVHObj* m_hinted = nullptr;
    wvh::WVHCutsceneManager* m_cutsceneManager = nullptr;
    bool m_editing = false;
    wvh::WVHEventManager* m_eventManager = nullptr;
    bool m_GoalReached = false;
    std::vector<std::string> m_sceneChanges;
    std::vector<math::Vec2> m_objectClicks;

    // ---- dialogs, bubbles and tips ----
public:
    // A new recording bubble (recorders.h); the level counts the bubbles it made.
    std::unique_ptr<wvh::WVHBubbleBase> CreateBubble() override;
    int32_t CountMadeBubbles() const { return m_madeBubbles; }

private:
    int32_t m_madeBubbles = 0;
};

}  // namespace testsupport
