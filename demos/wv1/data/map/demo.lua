-- The world map of the region "demo": a meadow of four by two tiles with a pond and a few
-- trees, and the nodes of the first day and the demo's three days after it (the stages'
-- Index as ID) along a winding path from left to right.
-- Units: map units, the screen's width and height at zoom 1; the map is one screen large,
-- so it does not scroll. The file names no screen size (OrigWidth, OrigHeight): its
-- positions and sizes are fractions of whatever screen shows it, so that on a narrower
-- screen (4:3) the map is drawn narrower and every node stays on it.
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

	-- Row by row: the upper meadow, then the lower one with the pond at its right.
	BackgroundTiles =
	{
		{ Img = "map/meadow.png" },
		{ Img = "map/meadow.png" },
		{ Img = "map/meadow.png" },
		{ Img = "map/meadow.png" },
		{ Img = "map/meadow.png" },
		{ Img = "map/meadow.png" },
		{ Img = "map/meadow.png" },
		{ Img = "map/meadow_pond.png" },
	},

	Background =
	{
		{ Type = "decal", SpriteImg = "map/tree.png", Size = { 0.08, 0.16 }, Pos = { 0.08, 0.3 }, Sort = -2 },
		{ Type = "decal", SpriteImg = "map/tree.png", Size = { 0.07, 0.14 }, Pos = { 0.33, 0.22 }, Sort = -2 },
		{ Type = "decal", SpriteImg = "map/tree.png", Size = { 0.09, 0.18 }, Pos = { 0.62, 0.14 }, Sort = -2 },
		{ Type = "decal", SpriteImg = "map/tree.png", Size = { 0.08, 0.16 }, Pos = { 0.88, 0.3 }, Sort = -2 },
	},
}

Waypoints =
{
	{ Pos = { 0.2196, 0.7292 }, ID = 1, Type = "Level" },
	{ Pos = { 0.36, 0.6 }, ID = 2, Type = "Level" },
	{ Pos = { 0.5, 0.5208 }, ID = 3, Type = "Level" },
	{ Pos = { 0.7804, 0.7031 }, ID = 4, Type = "Level" },
}
