#pragma once
// Connects the UI layer to the framework factory: from now on WVHConfig's default
// CreateGameUI makes a WVHGameUI for a WVHLevel (none for any other level), CreateHelpUI a
// WVHHelpUI and CreateStartLevelUI, CreateReplayLevelUI and CreateEndLevelUI the framework's
// level popups (wvh_level_popups.h), CreateMap and CreateMapUI the world map and its panel
// (wvh/ui/map), CreateSubpanelSettings the settings page of the foldout menus, and every
// level's birth and death reach the help screen. Idempotent; the game calls it once at start, before its first level.

namespace wvh {

void ConnectUiLayer();

}  // namespace wvh
