-- The world map's one region, holding the demo stage.
MapRegions = {
	{ Name = "Town", MapFile = "maps/town.lua", RegionID = 1, FirstLevelID = 1, LastLevelID = 1,
	  MapMusicTheme = "menu", IngameMusicTheme = "play" },
}
