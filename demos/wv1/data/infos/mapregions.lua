-- The world map's one region, holding the demo stages.
MapRegions = {
	{ Name = "Town", MapFile = "maps/town.lua", RegionID = 1, FirstLevelID = 1, LastLevelID = 2,
	  MapMusicTheme = "menu", IngameMusicTheme = "play" },
}
