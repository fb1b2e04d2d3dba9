#pragma once
// The framework's mode queue of a level: the opening cutscene, the upgrades, the prop menu,
// the day, the closing cutscene and the end-of-level screen, each cutscene mode for its
// trigger; on the last stage (the highest Index of the Stages table) the epilogue follows.
// A cutscene mode whose trigger names no cutscene of the stage passes at once. The UI layer
// installs BuildFrameworkModeQueue as the level's queue builder (wvh::ConnectUiLayer).

#include <memory>
#include <vector>

namespace wvh {

class WVHLevel;
class WVHLevelMode;

// The cutscene triggers of the queue, in queue order.
inline constexpr const char* kTriggerLevelStart = "LevelStart";
inline constexpr const char* kTriggerEndUpgradeMode = "EndUpgradeMode";
inline constexpr const char* kTriggerEndPropMenuMode = "EndPropMenuMode";
inline constexpr const char* kTriggerLevelEnd = "LevelEnd";
inline constexpr const char* kTriggerEpilogue = "Epilogue";

// Appends the framework's modes for the level to the queue (new modes; the queue owns them).
void BuildFrameworkModeQueue(WVHLevel* level, std::vector<std::unique_ptr<WVHLevelMode>>& queue);

// The level's stage is the one with the highest Index of the Stages table.
bool IsLastStage(const WVHLevel* level);

}  // namespace wvh
