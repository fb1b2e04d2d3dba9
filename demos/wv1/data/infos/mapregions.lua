-- The world map's regions. A region shows the map file's background scene and one node per
-- stage from FirstLevelID to LastLevelID (the stages' Index), plays MapMusicTheme on the map
-- and IngameMusicTheme in its levels. "demo" holds the first day and the demo's three days
-- after it; "test" holds the short test stage on a map of its own (the map panel has no tab
-- for it: it is shown only while its stage is the current one).
MapRegions = {
	{ Name = "demo", MapFile = "map/demo.lua", RegionID = 1, FirstLevelID = 1, LastLevelID = 4,
	  MapMusicTheme = "map_theme", IngameMusicTheme = "play" },
	{ Name = "test", MapFile = "map/test.lua", RegionID = 2, FirstLevelID = 0, LastLevelID = 0,
	  MapMusicTheme = "map_theme", IngameMusicTheme = "play" },
}
