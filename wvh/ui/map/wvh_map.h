#pragma once
// The world map that joins the stages: a scrolling background scene of one map region with
// one node per stage (WVHMapWaypointLevel), a textured path along a spline through the nodes
// and an avatar that walks from node to node. A node chosen by the player opens the stage's
// start or replay popup, which leads into the level; after a passed level the node shows its
// stars and the next node unlocks.
//
// The map file (a region's "MapFile") is a Lua chunk defining `BG` (the background scene's
// table) and `Waypoints` (an array of { Pos = { x, y }, ID = stage Index, Type = "Level" }).
//
// Units: map units, in which the logical screen is 1 wide at zoom 1; a screen point is
// (map point - view offset) x zoom. Owned by the world-map state. Main thread only.

#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/background/bg_scene.h"
#include "engine/core/containers/named_set.h"
#include "engine/core/containers/safe_object_list.h"
#include "engine/core/math/counter.h"
#include "engine/core/math/spline_cache_2d.h"
#include "engine/core/math/vector.h"
#include "engine/editor/game_base.h"
#include "engine/ui/input/mouse_state.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "wvh/data/profile/wvh_world_map.h"
#include "wvh/ui/map/wvh_map_editor_base.h"

namespace wvh {

class WVHMapScroll;
class WVHMapWaypoint;
class WVHStagePopup;
struct WVHMapRegionInfo;

class WVHMap : public editor::GameBase, public WVHWorldMap {
public:
    // m_ClickedNode when no node was chosen.
    static constexpr int32_t kNoNode = INT_MAX;
    // Indices into the sound names: 0 is no sound.
    static constexpr int32_t kSoundLevelComplete = 1;
    static constexpr int32_t kSoundLevelUnlock = 2;
    static constexpr int32_t kSoundAvatarMove = 3;
    static constexpr int32_t kSoundAvatarStop = 4;
    static constexpr int32_t kSoundCount = 5;
    // Developer keys.
    static constexpr uint32_t kKeyTileGrid = 48;    // '0'
    static constexpr uint32_t kKeyMapEditor = 112;  // F1

    struct PathSegmentImage {
        std::string name;
        ui::UISprite sprite;
    };
    struct PathSegment {
        PathSegmentImage* image = nullptr;
        math::Vec2 min;
        math::Vec2 max;
        int32_t first = 0;
        int32_t last = 0;
    };

    WVHMap();
    ~WVHMap() override;

    // ---- The file (editor::GameBase) ----
    bool Save(const std::string& path) override;
    bool Load(const std::string& path) override;
    bool Clear() override { return true; }
    std::string GetTypeName() const override { return "gamemap"; }

    // ---- Frame ----
    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& offset, float zoom);
    virtual void RenderDebug(const math::Vec2& offset, float zoom);
    // The scene's whole height fills the screen; the player cannot zoom.
    virtual void ResetZoom();
    virtual float GetMapScale() const { return 1.0f; }

    // ---- Input, passed on by the world-map state (screen points) ----
    virtual void OnKeyDown(uint32_t key);
    virtual void OnKeyHeld(uint32_t key);
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& position);
    virtual void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position);
    virtual void OnMouseUp(const input::MouseButtonState& button, const math::Vec2& position);
    virtual bool OnMouseHeld(const input::MouseButtonState& button, const math::Vec2& position);
    virtual void OnDrag() {}
    virtual void OnDrop() {}
    virtual void OnMouseWheel(int32_t delta, const math::Vec2& position);
    virtual void OnMouseLeave(int32_t argument);
    // Node states, stage decorations and the region's music; each entry into the map state.
    virtual void Refresh();

    // ---- Regions and the path ----
    // The region whose FirstLevelID..LastLevelID holds the stage Index; null (logged) for none.
    static const WVHMapRegionInfo* GetRegionForStage(int32_t stageIndex);
    void SetMap(const std::string& regionName);
    const WVHMapRegionInfo* GetRegion() const { return m_Region; }
    void RebuildPath();
    // The level nodes get the ids 1, 2, 3 ... in list order.
    void NumberLevelWaypoints();

    // ---- Walk, stage choice and progression ----
    // Each entry into the map state; firstEntry only on the state's first.
    void MoveToCurrentStage(bool firstEntry);
    // The stage of that Index was passed (before the profile raises its highest stage).
    void SetCompletedNode(int32_t stageIndex);
    void RefreshNodeStates(bool silent);
    // The stage popups' completion: the chosen stage starts.
    static void StartSelectedStage(void* owner);
    math::Vec2 ScreenToMap(const math::Vec2& point) const;
    // direction >= 0 searches from the front of the list, < 0 from the back.
    WVHMapWaypoint* FindNodeAt(const math::Vec2& mapPoint, int32_t direction) const;
    WVHMapWaypoint* FindNode(int32_t id) const;
    int32_t IndexOfNode(int32_t id) const;
    WVHMapWaypoint* GetCompletedNode();
    WVHMapWaypoint* GetUnlockNode();

    // ---- WVHWorldMap: what the profile asks of the map ----
    void OnStagePassed(int32_t stageIndex) override { SetCompletedNode(stageIndex); }
    void SetCurrentStage(int32_t stageIndex) override;
    void ClearWalk() override { m_OpenPopupOnArrival = false; }

    // ---- Reads ----
    num::SafeObjectList<WVHMapWaypoint>& GetWaypoints() { return m_Waypoints; }
    const num::SafeObjectList<WVHMapWaypoint>& GetWaypoints() const { return m_Waypoints; }
    WVHMapScroll* GetScroll() const { return m_Scroll.get(); }
    background::BGScene& GetScene() { return m_Scene; }
    math::Vec2 GetScrollOffset() const;
    float GetZoom() const;
    const std::vector<PathSegment>& GetSegments() const { return m_Segments; }
    const math::SplineCache2D& GetPath() const { return m_Path; }
    int32_t GetCurrentNode() const { return m_CurrentNode; }
    int32_t GetTargetNode() const { return m_TargetNode; }
    int32_t GetClickedNode() const { return m_ClickedNode; }
    const math::Vec2& GetAvatarPos() const { return m_AvatarPos; }
    bool IsOpenPopupOnArrival() const { return m_OpenPopupOnArrival; }
    const std::string& GetMusicName() const { return m_MusicName; }
    bool IsShowingTileGrid() const { return m_ShowTileGrid; }
    bool IsEditorOpen() const { return m_Editor != nullptr; }
    WVHMapEditorBase* GetEditor() const { return m_Editor.get(); }
    int32_t GetCompletedNodeID() const { return m_CompletedNode; }
    int32_t GetUnlockNodeID() const { return m_UnlockNode; }
    // The queued sound now playing (0 for none), the ones waiting and a sound's channel.
    int32_t GetCurrentSound() const { return m_CurrentSound; }
    const std::deque<int32_t>& GetSoundQueue() const { return m_SoundQueue; }
    uint32_t GetSoundChannel(int32_t index) const;
    const std::string& GetSoundName(int32_t index) const;
    const math::Counter& GetStepTimer() const { return m_StepTimer; }
    WVHStagePopup* GetStartPopup() const { return m_StartPopup.get(); }
    WVHStagePopup* GetReplayPopup() const { return m_ReplayPopup.get(); }

    // Makes the editor of a map; the editors' layer installs it (null: no editor).
    using EditorMaker = std::unique_ptr<WVHMapEditorBase> (*)(WVHMap& map);
    static void SetEditorMaker(EditorMaker maker);

protected:
    // The application's developer switch: '0' and the scene's keys do nothing without it.
    virtual bool IsDeveloperMode() const;
    // The application's cheats switch: F1 opens the map editor only with it.
    virtual bool AreCheatsAllowed() const;
    // The installed maker's editor for this map; without one logs "Map editor is not
    // available" and answers null.
    virtual std::unique_ptr<WVHMapEditorBase> CreateEditor();
    // Starts the region's map music (the audio manager's music set of that name).
    virtual void StartMusic(const std::string& name);

    void TickCompletionEffects();
    void TickSoundQueue();
    void TickWalk(float dt);
    void RenderAvatar(const math::Vec2& offset, float zoom);
    void DrawTileGrid(const math::Vec2& offset, float zoom);
    void JumpToTarget();
    void ArriveAtTarget();
    void OpenStagePopup(WVHMapWaypoint* node);
    void QueueSound(int32_t index);
    // One node of the walk toward the target, never past either end of the node list.
    void StepTowardTarget();
    void RenderPath(const math::Vec2& offset, float zoom);
    // The node's stage is unlocked for the current profile.
    static bool IsNodeUnlocked(const WVHMapWaypoint& node);
    // The scroll glides until the map point is in the middle of the view.
    void GlideTo(const math::Vec2& mapPoint);

    num::SafeObjectList<WVHMapWaypoint> m_Waypoints;
    num::NamedSet<PathSegmentImage> m_SegmentImages;
    std::unique_ptr<WVHMapScroll> m_Scroll;
    std::unique_ptr<WVHMapEditorBase> m_Editor;
    background::BGScene m_Scene;
    std::vector<PathSegment> m_Segments;
    math::SplineCache2D m_Path;
    const WVHMapRegionInfo* m_Region = nullptr;
    ui::UISprite m_Avatar;
    int32_t m_CurrentNode = 1;
    int32_t m_TargetNode = 1;
    int32_t m_ClickedNode = kNoNode;
    math::Counter m_StepTimer;
    math::Vec2 m_AvatarPos;
    bool m_OpenPopupOnArrival = false;
    std::string m_MusicName;
    bool m_ShowTileGrid = false;
    int32_t m_CompletedNode = -1;
    int32_t m_UnlockNode = -1;
    int32_t m_CurrentSound = 0;
    std::deque<int32_t> m_SoundQueue;
    std::string m_SoundNames[kSoundCount];
    uint32_t m_SoundChannels[kSoundCount] = {0, 0, 0, 0, 0};
    std::unique_ptr<WVHStagePopup> m_StartPopup;
    std::unique_ptr<WVHStagePopup> m_ReplayPopup;
    // The scene's "Info" "Min" and "Max" as the file gives them (a tile grid may widen the
    // scene's own camera bounds): the scroll's bounds and the zoom follow these.
    math::Vec2 m_SceneMin{0.0f, 0.0f};
    math::Vec2 m_SceneMax{1.0f, 1.0f};
};

}  // namespace wvh
