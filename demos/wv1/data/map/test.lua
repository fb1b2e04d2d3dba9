-- The world map of the region "test": the meadow of the demo's map with the one node of the
-- short test stage (Index 1) in its middle. Units as in map/demo.lua.
BG =
{
	Info =
	{
		Width = 4,
		Height = 2,
		TileSize = { 0.25, 0.5 },
		OrigWidth = 1366,
		OrigHeight = 768,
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
	{ Pos = { 0.5, 0.5208 }, ID = 1, Type = "Level" },
}
