#pragma once
// The framework's data tables as a whole: the preload that the game's loading screen runs so
// that every table is read before play, and the developer reload that reads them afresh and
// restarts the level (every record pointer taken before is invalid after it).

#include <functional>

namespace wvh {

// Touches 23 tables (Instance), in this order: BoneRigs, Decos, Items, PropStates, Tiles,
// Actors, Props, Stages, CustomerLogic, Customers, MapRegions, LogicScript, Upgrades,
// PropMenu, TutorialTips, DialogStyles, Events, EventActions, AchievementDisplay, Help,
// RenderGroups, ServicePropOrders, Whoswho. OurStories and UpgradeEffects load on first use.
void PreloadFrameworkTables();

// What the level does when the tables were reloaded: set its restart request. The level
// installs it while it lives and clears it (an empty function) when it goes.
void SetLevelRestartRequest(std::function<void()> request);

// Loads 22 tables again, in the preload's order without RenderGroups (OurStories and
// UpgradeEffects neither), then the two cutscene tables (cutscene_tables.h), then calls the
// level's restart request when one is installed.
void ReloadFrameworkTables();

}  // namespace wvh
