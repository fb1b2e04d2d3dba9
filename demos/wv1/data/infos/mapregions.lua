-- The world map's one region, holding the demo stage.
MapRegions =
{
	{ Name = "region_1", RegionID = 1, FirstLevelID = 1, LastLevelID = 1, MapFile = "maps/region_1.lua", MapMusicTheme = "map", IngameMusicTheme = "shop" },
}
