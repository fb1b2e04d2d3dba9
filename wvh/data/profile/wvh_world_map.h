#pragma once
// What the profile and the save store ask of the world map, which lives in a layer above
// this one. The map implements WVHWorldMap and registers itself as the current one while
// it exists; the world-map game state implements WVHWorldMapSource, making the map on
// demand.

#include <cstdint>

namespace wvh {

class WVHWorldMap {
public:
    virtual ~WVHWorldMap();

    // A stage of that Index was passed. Called before the profile raises its highest
    // stage, so the map can tell whether a new stage opens.
    virtual void OnStagePassed(int32_t stageIndex) = 0;
    // Where the map stands when a profile is selected.
    virtual void SetCurrentStage(int32_t stageIndex) = 0;
    // Stops the walk toward a stage (the profile changed under it).
    virtual void ClearWalk() = 0;

    // The registered map, or null while there is none.
    static WVHWorldMap* GetCurrent();
    // Null unregisters; a map unregisters itself when destroyed.
    static void SetCurrent(WVHWorldMap* map);
};

// The world-map game state (registered under WVHConfig::GetMapStateName).
class WVHWorldMapSource {
public:
    virtual ~WVHWorldMapSource() = default;
    // The state's map, made when it has none.
    virtual WVHWorldMap* GetMap() = 0;
};

}  // namespace wvh
