#pragma once
// wvh::WVHLevel: the running level: one shop on one stage. It owns the tile grid and its path
// graph, the scene objects, the four waypoint lists, the background, the controller, the event
// manager, the HUD, the cutscene manager, the tip popup, the queue of level modes, the level
// flags and the sync points. The game's level state makes one (a game derives its own level
// from it), gives it the camera, sets a stage, and then ticks, draws and feeds it input every
// frame.
//
// The operations are spread over several files by topic: wvh_level.cpp (life cycle, frame
// step, drawing, pausing, mode queue), wvh_level_files.cpp (level, waypoint and
// prop-difference files, temporary scenes), wvh_level_queries.cpp (object, tile and waypoint
// look-ups, conditions, flags and sync points), wvh_level_hints.cpp (tips, the attention
// arrow and sequence hints), wvh_level_input.cpp (pointer, keys and click targeting).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/background/bg_scene.h"
#include "engine/core/containers/safe_object_list.h"
#include "engine/core/math/vector.h"
#include "engine/core/names/hashed_lists.h"
#include "engine/editor/game_base.h"
#include "engine/ui/input/key_state.h"
#include "engine/ui/input/mouse_state.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "wvh/objects/interfaces/wvh_level_base.h"

namespace script {
class ReadLua;
class WriteLua;
}  // namespace script

namespace wvh {

class WVHGraph;
class WVHLevelMode;
class WVHSequenceHelper;
class WVHTile;
class WVHEditor;
class WVHTipPopup;
class WVHWP;
struct WVHStagesInfo;
struct WVHItemInfo;
struct WVHUpgradeInfo;

class WVHLevel : public editor::GameBase, public WVHLevelBase {
public:
    using WaypointList = num::SafeObjectList<WVHWPBase>;
    // The grid a new level starts with.
    static constexpr int32_t kDefaultWidth = 66;
    static constexpr int32_t kDefaultHeight = 48;
    // Grid sides a level file may ask for.
    static constexpr int32_t kMaxGridSide = 1024;
    // F3 opens the background scene's editor in a level.
    static constexpr uint32_t kSceneEditorKey = 114;

    WVHLevel();
    ~WVHLevel() override;

    // The running level, or none.
    static WVHLevel* GetCurrentLevel();
    // Called with alive true at the end of every level's constructor and with false at the
    // start of its destructor: the UI layer's help screen keeps the newest level through it
    // and forgets a dying one. Null removes it.
    using LifeHook = void (*)(WVHLevel* level, bool alive);
    static void SetLifeHook(LifeHook hook);
    // Fills the empty queue with the framework's modes for the level, in order. The modes
    // live in the UI layer, which installs the builder; null removes it.
    using ModeQueue = std::vector<std::unique_ptr<WVHLevelMode>>;
    using ModeQueueBuilder = void (*)(WVHLevel* level, ModeQueue& queue);
    static void SetModeQueueBuilder(ModeQueueBuilder builder);
    // A UI layer has installed its queue builder: the modes have a HUD and popups to drive.
    static bool HasModeQueueBuilder();

    // ---- Life cycle (wvh_level.cpp) --------------------------------------------------------
    bool Clear() override;
    std::string GetTypeName() const override { return "gamebase"; }
    bool SetStage(const std::string& stage) override;
    bool DoRestartLevel() override;
    // Resets the level for play; with reloadData the data tables are read again and the level
    // restarts at the end of the next tick instead.
    void StartLevel(bool reloadData);
    // The after-load pass of a stage.
    void PrepareLevel();
    // A new grid of that size with plain tiles, and a new path graph; false (nothing changed,
    // a BADDATA line) for a side below 1 or above kMaxGridSide.
    bool ResizeGrid(int32_t width, int32_t height);
    virtual int32_t GetDefaultWidth() { return kDefaultWidth; }
    virtual int32_t GetDefaultHeight() { return kDefaultHeight; }
    void RequestRestart() override { m_RestartRequested = true; }

    // ---- Frame (wvh_level.cpp) --------------------------------------------------------------
    virtual void Tick(float step);
    virtual void Render(const math::Vec2& camera, float zoom);
    virtual void RenderDebug(const math::Vec2& camera, float zoom);
    virtual void RenderOverlay(const math::Vec2& camera, float zoom);
    // The tips, drawn after the UI so that a tip shows above the HUD and above the popup it
    // talks about: the open tip popup, then the current mode's own tips. Nothing while the
    // editor's picker is open.
    void RenderTips(const math::Vec2& camera, float zoom);
    virtual void SetCamera(const math::Vec2& position, float zoom);
    const math::Vec2& GetCameraPos() const { return m_CameraPos; }
    void Pause() override;
    void Resume() override;
    virtual void OnAppPause();
    virtual void OnAppResume();
    virtual bool CanOpenPauseMenu();
    bool IsCutscenePlaying() const override;
    bool IsEditing() const override;
    bool IsGoalReached() const override;
    virtual void StopSpawning();
    void AddScore(int32_t points, bool silver) override;
    // Scores of one, two and three stars (i = 1, 2, 3); 0 for any other i.
    virtual int32_t GetStarThreshold(uint32_t i);
    // The stars (0 to 3) a score earns: the highest goal set and reached.
    int32_t CountStarsReached(int32_t score);
    virtual int32_t GetDifficulty() { return m_StageDifficulty; }
    void AdvanceEvent() override;
    // ---- level life cycle ----
    // True when a is drawn before b: the smaller sort depth first; at equal depth an object
    // that is not an actor before an actor. Other ties answer false, so a stable sort keeps
    // their order from frame to frame.
    static bool CompareRenderDepth(const WVHObj* a, const WVHObj* b);

    // ---- Mode queue (wvh_level.cpp) ------------------------------------------------------------
    // Fills the mode queue and makes its first mode current: the installed builder's modes;
    // one base mode when no builder is installed or it made none.
    virtual void BuildModeQueue();
    virtual void AdvanceMode();
    virtual void OnModeQueueFinished();
    virtual void OnHowToPlay();
    bool IsInPlayMode() const;
    // The play mode, with no cutscene, pause menu or tip over it.
    bool IsDayRunning() const override;
    WVHLevelMode* GetCurrentMode() const { return m_CurrentMode; }
    // ---- level life cycle ----
    // The name of the plain mode the queue holds without a builder (tools and tests that
    // connect no UI layer).
    static constexpr const char* kBaseModeName = "base";

    // ---- Services ---------------------------------------------------------------------------
    // The lent stand-in while there is one, else the level's own.
    WVHControllerBase* GetController() const override;
    WVHGameUIBase* GetHUD() const override;
    // The level takes the controller (or HUD) in place of its own; Clear makes its own anew.
    void SetController(std::unique_ptr<WVHControllerBase> controller);
    void SetHUD(std::unique_ptr<WVHGameUIBase> hud);
    // Test fixtures lend a stand-in (none is allowed) that the level answers in place of its
    // own until the loan ends; the level only borrows it and forgets it when its content is
    // released.
    void LendController(WVHControllerBase* controller) { m_LentController = controller; }
    void LendHUD(WVHGameUIBase* hud) { m_LentHUD = hud; }
    void EndControllerLoan() { m_LentController.reset(); }
    void EndHUDLoan() { m_LentHUD.reset(); }
    WVHCutsceneManager* GetCutsceneManager() const override { return m_CutsceneManager.get(); }
    WVHEventManager* GetEventManager() const override { return m_EventManager.get(); }
    WVHGraphBase* GetGraph() const override;
    WVHGraph* GetTileGraph() const { return m_Graph.get(); }
    WVHTipPopup* GetTipPopup() const { return m_TipPopup.get(); }
    const WVHStagesInfo* GetStage() const { return m_Stage; }
    background::BGScene& GetScene() { return m_Scene; }
    ui::UISprite& GetBackground() { return m_Background; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    ObjectList& GetHiddenObjects() { return m_HiddenObjects; }
    bool IsInTemporaryScene() const { return m_InTemporaryScene; }

    // ---- Files (wvh_level_files.cpp) --------------------------------------------------------------
    bool Save(const std::string& file) override;
    bool Load(const std::string& file) override;
    virtual bool Load(const std::string& levelFile, const std::string& waypointFile, bool prepare, bool temporary);
    virtual bool SaveWaypoints(const std::string& file);
    virtual bool LoadWaypoints(const std::string& file);
    virtual void ClearWaypoints();
    virtual bool SavePropDiff(const std::string& file);
    bool LoadPropDiff(const std::string& file) override;
    bool SetStageTemporary(const std::string& levelFile, const std::string& waypointFile) override;
    bool RestoreScene() override;

    // ---- Look-ups (wvh_level_queries.cpp) ------------------------------------------------------------
    WVHActor* FindActor(const names::HashedName& name, bool create) override;
    WVHActor* FindActorInGroup(const names::HashedName& group) override;
    WVHObj* OnObjectRemoved(WVHObj* object) override;
    WVHObj* FindObjectByName(const std::string& name) override;
    void FindObjectsByName(const std::string& name, std::vector<WVHObj*>& out) override;
    void FindPropsByName(const names::HashedName& name, std::vector<WVHProp*>& out, bool initialKind) override;
    void FindPropsByLogic(const names::HashedName& logic, std::vector<WVHProp*>& out) override;
    void FindPropsGrantingItem(const names::HashedName& item, std::vector<WVHProp*>& out) override;
    void FindPropsWithState(const names::HashedName& state, std::vector<WVHProp*>& out);
    void GetPropsInSlot(int32_t slot, std::vector<WVHProp*>& out);
    void FindDecosByName(const names::HashedName& name, std::vector<WVHDeco*>& out) override;
    void GetCutsceneHiddenProps(std::vector<WVHProp*>& out) override;
    void GetPropsAtTile(int32_t x, int32_t y, std::vector<WVHProp*>& out) override;
    WVHTileBase* GetTile(int32_t x, int32_t y) override;
    // The level tile itself (the same look-up).
    WVHTile* GetLevelTile(int32_t x, int32_t y);
    math::Vec2 GetTileOrigin(int32_t x, int32_t y) const;
    void WorldToTile(const math::Vec2& point, int32_t& x, int32_t& y) const;
    math::Vec2 ScreenToWorld(const math::Vec2& point) const;
    // The tile under the mouse pointer (camera position + pointer / zoom); none left of or
    // above the grid origin or past the grid.
    WVHTile* GetTileUnderMouse();
    WVHWPList& GetWaypoints(const names::HashedName& kind) override;
    static std::string GetWaypointKindName(int32_t index);
    WVHWPBase* FindQueueSpot(const names::HashedName& kind, bool emptyOnly) override;
    virtual void GetRandomSpawnTile(int32_t& x, int32_t& y);

    // ---- Conditions, flags, the day's result, sync points (wvh_level_queries.cpp) ----------------
    void SetFlag(const names::HashedName& flag, bool on) override;
    bool HasFlag(const names::HashedName& flag) const override;
    virtual void SaveFlags();
    void LoadFlags();
    // The day is over (it ended, or the player left it for the map or a restart): the
    // controller records its result, stars, money and the highest stage in the profile, the
    // level's flags follow, and the save store is written.
    void RecordDayResult(bool goalReached);
    void JoinSync(const names::HashedName& name, int32_t expected) override;
    bool CheckSync(const names::HashedName& name) override;

    // ---- Input: the part that comes with the playable level --------------------------------------
    void HandleObjectClick(const math::Vec2& point) override {}

    // ---- Upgrades, replacement, actor reset (wvh_level_upgrades.cpp) ------------------------------
    // A bought upgrade placed in the shop: glow off, kinds replaced or held-back objects
    // brought in, the shop popup's tags of the upgrade dropped.
    virtual void ApplyUpgrade(const WVHUpgradeInfo& upgrade);
    // "new" as the old name brings in every held-back object named newName; otherwise the
    // props of kind oldName become newName and its decorations are replaced.
    virtual void ReplaceObject(const names::HashedName& oldName, const names::HashedName& newName);
    // Moves the last held-back object of that name into the scene.
    virtual void RevealObject(const std::string& name);
    // Shows or hides the props in state "prop_pickup" (they keep ticking).
    virtual void SetPickupPropsVisible(bool visible);
    // Removes the actors the stage does not list and resets (with place: moves) the listed
    // ones to their basic waypoints, making missing ones; the number of listed actors.
    int32_t ResetActors(bool place) override;

    // ---- Hints: tips, the attention arrow, sequence hints (wvh_level_hints.cpp) ---------------------
    // Tips and sequence hints start only while the player's hints setting is on or the current
    // mode forces them; without a save store the setting reads off.
    bool AreHintsAllowed() const;
    // The TutorialTips entry opens in the tip popup (the one open before closes first). With
    // checkShown a tip the current profile has seen stays shut, and an opened one is recorded
    // as seen. The tip points at the target, else at its AttentionObj: "me" is the context,
    // "refiller" the refiller of the pickup the context (or its current action's prop) is,
    // any other name the object of that name. The callback gets the user data when the tip
    // closes. Nothing opens (and nothing is recorded) without a tip popup.
    void TriggerTipPopup(const std::string& tip, bool checkShown, WVHObj* target, void* userData,
                         TipCallback callback, WVHObj* context) override;
    // Closes the tip popup when there is one (the script's "end_tip" comes here too).
    void CloseTipPopup() override;
    // The arrow over the named object (after the controller's alias and rename maps); an empty
    // name hides it, a name that matches nothing leaves it as it is. The arrow stays where it
    // was placed: it does not follow the object or the camera.
    void SetAttention(const std::string& objectName) override;
    bool IsAttentionShown() const { return m_AttentionShown; }
    const ui::UISprite& GetAttentionArrow() const { return m_AttentionArrow; }
    // A sequence hint for how the item is made, once per profile ("<item>_seqhint_seen"): over
    // the props granting its AutoForm items, else over its SequenceHelper props ("table" is the
    // table given). The hint is used up even when no prop could be found for it.
    virtual void StartSequenceHint(const WVHItemInfo* item, WVHObj* table);
    // A sequence hint over the first prop of the object's name.
    void ShowObjectHint(WVHObj* object) override;
    // The running sequence hints, oldest first; the level keeps them.
    std::vector<WVHSequenceHelper*> GetSequenceHints() const;

    // ---- Pointer, keys and click targeting (wvh_level_input.cpp) -------------------------------
    // The game's level state passes its mouse and key events here (positions in screen units).
    // A press goes to the UI when the pointer is over a panel (a visible "morehelp" panel lets
    // it through), else to an editor, else to the scene (HandleWorldClick); a playing cutscene
    // sees every press first.
    // A press at the mouse's current position that lands on an open tip's window is the
    // tip's (it is drawn above the scene and every panel): true when the tip took it.
    bool OfferPressToTip();
    virtual void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position);
    // Not over the UI: the editor's click, or the scene editor's release; then the held prop
    // is let go.
    virtual void OnMouseUp(const input::MouseButtonState& button, const math::Vec2& position);
    // True while the UI has the pointer; else what an editor answers; else false.
    virtual bool OnMouseHeld(const input::MouseButtonState& button, const math::Vec2& position);
    // An editor takes the move; else a held prop is dragged; else the hover highlight follows
    // the object under the pointer.
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& position);
    virtual void OnMouseWheel(int32_t a, int32_t b);
    virtual void OnMouseLeave(int32_t /*argument*/) {}
    // Developer keys, only while IsDeveloperMode answers true.
    virtual void OnKeyDown(const input::KeyState& key);
    virtual void OnKeyHeld(const input::KeyState& key);

    // A press on the scene at the mouse's current position: the tip popup, then the click
    // watches, then a held prop or the current mode. Always false.
    virtual bool HandleWorldClick();
    // The object a click at the mouse's current position goes to, or none: a watched object
    // under the pointer wins; else the current mode's clickable objects in click order.
    virtual WVHObj* GetClickTarget();
    // A held prop's logic gets the drop at the mouse's level point; no prop is held after.
    // Always true.
    virtual bool ReleaseHeldProp();
    void WaitForClick(WVHAction* action, const names::HashedName& objectName) override;
    void AddClickCallback(void* userData, ClickWatch callback, const names::HashedName& objectName) override;
    void RemoveClickWait(WVHAction* action) override;
    // Drops the click watches registered with that user data.
    void DropClickCallbacks(const void* userData);
    size_t CountClickWatches() const { return m_ClickWatches.size(); }
    WVHObj* GetHoverObject() const { return m_HoverObject; }
    WVHObj* GetHeldProp() const { return m_HeldProp; }
    // Logs the action queue of the actor under the pointer, or of every member of its
    // customer group.
    virtual void DebugDumpActionQueue();
    // Play mode only: the level clock runs out now; with Ctrl held the score becomes the
    // stage's three-star score and every customer group fails.
    virtual void DebugFinishLevel();
    // The application's developer switch (false without an application).
    virtual bool IsDeveloperMode() const;
    // Ctrl is held on the keyboard.
    virtual bool IsCtrlHeld() const;
    // The pointer's position in screen units.
    virtual math::Vec2 GetMousePosition() const;
    // The first of the objects in click order (the earlier one when the rule does not
    // decide); none for an empty list.
    static WVHObj* PickFirstInClickOrder(const std::vector<WVHObj*>& objects);

    // ---- level editor seam ----
    // Makes the level editor for a level; installed by the editor layer (null removes it).
    using EditorMaker = std::unique_ptr<WVHEditor> (*)(WVHLevel& level);
    static void SetEditorMaker(EditorMaker maker);
    // The level editor this level opens: the installed maker's, else none.
    virtual std::unique_ptr<WVHEditor> CreateEditor();
    // After the editor closed, the level starts again from its files.
    virtual void OnEditorClosed() { RequestRestart(); }
    // Play makes way for the editor: the cutscene manager goes, the panels hide and the music
    // stops; then the level keeps what CreateEditor answers. Nothing happens when it answers none.
    void OpenEditor();
    // Deletes the editor (if any) and calls OnEditorClosed.
    void CloseEditor();
    WVHEditor* GetEditor() const { return m_Editor.get(); }
    // F1 in developer mode: the level empties itself, opens its editor and loads its stage's
    // level and waypoint files again under it. Without an editor to open it only logs and
    // the level stays as it is.
    virtual void OnLevelEditorKey();
    // Key M (also in the level editor): the "mouse" props with exactly two states go to their
    // second.
    void ToggleMouseProps();
    // F3 in developer mode: the background scene's editor (opened by the scene when one is
    // installed).
    virtual void OnSceneEditorKey();

    // The level's own bubble for actors' emotes and alerts.
    std::unique_ptr<WVHBubbleBase> CreateBubble() override;

protected:
    struct SyncRecord {
        names::HashedName name;
        int32_t joined = 0;
        int32_t expected = 0;
    };

    // The grid as one block of tiles, row after row.
    struct TileGrid {
        std::unique_ptr<WVHTile[]> tiles;
        int32_t width = 0;
        int32_t height = 0;
    };

    // Index of a waypoint list: basic, queue_spot, exits, cutscene.
    WVHWPList m_Waypoints[WVHWPBase::kKindCount];
    WVHWPList m_ParkedWaypoints[WVHWPBase::kKindCount];
    ObjectList m_HiddenObjects;
    ObjectList m_EditorProps;  // lent: the props of the lists above, while editing
    ObjectList m_ParkedObjects;
    TileGrid m_LoadedTiles;
    TileGrid m_ParkedTiles;
    std::string m_ParkedBackground;
    bool m_InTemporaryScene = false;
    std::vector<std::unique_ptr<WVHSequenceHelper>> m_SequenceHints;
    const WVHStagesInfo* m_Stage = nullptr;
    math::Vec2 m_CameraPos{0.0f, 0.0f};
    ui::UISprite m_Background;
    int32_t m_StarThreshold[3] = {0, 0, 0};
    int32_t m_StageDifficulty = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::unique_ptr<WVHTile[]> m_Tiles;
    std::unique_ptr<WVHControllerBase> m_Controller;
    std::optional<WVHControllerBase*> m_LentController;
    std::unique_ptr<WVHGraph> m_Graph;
    background::BGScene m_Scene;
    names::HashedNameList m_Flags;
    std::unique_ptr<WVHGameUIBase> m_GameUI;
    std::optional<WVHGameUIBase*> m_LentHUD;
    std::unique_ptr<WVHCutsceneManager> m_CutsceneManager;
    std::unique_ptr<WVHTipPopup> m_TipPopup;
    // One of the queue's modes or the newest interim mode; borrowed from either.
    WVHLevelMode* m_CurrentMode = nullptr;
    ModeQueue m_ModeQueue;
    // Interim modes (help) opened over the queue, oldest first; each lives until it is left.
    ModeQueue m_InterimModes;
    ui::UISprite m_AttentionArrow;
    bool m_AttentionShown = false;
    std::unique_ptr<WVHEventManager> m_EventManager;
    float m_LastTimePercent = 0.0f;
    WVHObj* m_HoverObject = nullptr;
    WVHObj* m_HeldProp = nullptr;
    std::vector<SyncRecord> m_SyncRecords;
    bool m_RestartRequested = false;
    // The next restart reads the data tables again first (StartLevel with reloadData).
    bool m_ReloadOnRestart = false;
    // A wait on a named object's click: a waiting action to mark done, or a callback.
    struct ClickWatchRecord {
        WVHAction* watcher = nullptr;
        void* userData = nullptr;
        ClickWatch callback = nullptr;
        names::HashedName name;
    };
    std::vector<ClickWatchRecord> m_ClickWatches;
    // ---- level editor seam ----
    std::unique_ptr<WVHEditor> m_Editor;  // none during play

    // ---- level life cycle ----
    // Lets go of the content as Clear does; with remake the grid and the services are made
    // again, without it (destruction) nothing new is made.
    void ReleaseContent(bool remake);
    // Deletes the queue's modes and the interim modes; no current mode after.
    void DeleteModes();
    // Deletes the interim modes; no current mode after (the queue stays).
    void DropInterimModes();
    // Deletes the sequence hints and the click watches they left with the level.
    void DeleteHints();
    // The tip's attention object from its AttentionObj name (see TriggerTipPopup).
    WVHObj* FindTipAttention(const names::HashedName& attention, WVHObj* context);
    // Keeps a sequence hint that started, deletes one that did not.
    void KeepHint(std::unique_ptr<WVHSequenceHelper> hint, bool started);
    // Passes the level clock's whole percentage to the event manager when it changed.
    void UpdateEventClock();
    void RenderObjects(const math::Vec2& camera, float zoom);
    // The star scores of the stage for the level's difficulty.
    void SetStarThresholds();
    // ---- level editor seam ----
    // An editor exists and one of its pickers is open: the editor draws alone.
    bool IsPickerOpen() const;
    // The made editor takes over: the cutscene manager goes, the panels hide, the music stops.
    void AdoptEditor(std::unique_ptr<WVHEditor> made);
    // The play part of PrepareLevel: cutscene-hidden props, the stage's scene, tile logics.
    void PreparePlay();

    // ---- input (wvh_level_input.cpp) ----
    // The objects whose hit test passes at the mouse's level point, from the last added.
    void CollectHits(std::vector<WVHObj*>& out);
    // The first object of the list that a click watch names, watches in order; none if none.
    WVHObj* FindWatchedObject(const std::vector<WVHObj*>& objects) const;
    // Uses the first watch of the target's name (only one per click).
    void UseClickWatch(WVHObj* target);
    // The mode's part of a press: a prop whose logic takes it becomes the held prop, else
    // the current mode gets the click.
    void PassClickToPlay(WVHObj* target, const math::Vec2& point);
    void SwitchHover(WVHObj* target);
    // The table of developer keys outside the editors; false for a key without one.
    bool RunDeveloperKey(uint32_t key);

    // ---- level files (wvh_level_files.cpp) ----
    // A temporary load's first step: the stage's objects, waypoints, grid and background
    // move to the parked members, or a temporary scene already shown is deleted; no grid
    // afterwards.
    void ParkOrDropScene();
    // The parts of a level file, each read when present (the reader stands in WVH).
    void ReadConfig(script::ReadLua& reader);
    void ReadTiles(script::ReadLua& reader);
    void ReadObjects(script::ReadLua& reader, bool temporary);
    // The stage keeps the loaded object out of the scene (HideProps, HideDecos, slot props).
    bool IsHeldBack(const std::string& type, const std::string& data, const WVHObj& object) const;
    // The grid as it stands, each tile with its column, row and kind.
    TileGrid CopyGrid();
    // One entry per tile in element order; with a baseline, only tiles whose kind differs
    // from the baseline's tile at the same column and row.
    void WriteTiles(script::WriteLua& writer, const TileGrid* baseline);
};

}  // namespace wvh
