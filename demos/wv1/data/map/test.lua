-- The world map of the region "test": the meadow of the demo's map with the node of the short
-- test stage (Index 0) in its middle, joined by the path to the node of the stage it opens,
-- the first day (Index 1). Units as in map/demo.lua.
BG =
{
	Info =
	{
		Width = 4,
		Height = 2,
		TileSize = { 0.25, 0.5 },
		Min = { 0, 0 },
		Max = { 1, 1 },
	},

	BackgroundTiles =
	{
		{ Img = "map/meadow.png" },
		{ Img = "map/meadow.png" },
		{ Img = "map/meadow.png" },
		{ Img = "map/meadow.png" },
		{ Img = "map/meadow.png" },
		{ Img = "map/meadow.png" },
		{ Img = "map/meadow.png" },
		{ Img = "map/meadow.png" },
	},
}

Waypoints =
{
	{ Pos = { 0.5, 0.5208 }, ID = 0, Type = "Level" },
	{ Pos = { 0.7804, 0.5208 }, ID = 1, Type = "Level" },
}
