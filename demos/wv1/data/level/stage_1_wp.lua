-- The first day's named spots: those of the demo shop (level/demo_01_wp.lua), and one more
-- basic spot (the eighth, number 7) beside the cat's bowls, where the cat starts.
WVH =
{
	basic =
	{
		{ Type = "basic", x = 10, y = 9 },
		{ Type = "basic", x = 19, y = 22 },
		{ Type = "basic", x = 20, y = 22 },
		{ Type = "basic", x = 21, y = 22 },
		{ Type = "basic", x = 22, y = 22 },
		{ Type = "basic", x = 19, y = 23 },
		{ Type = "basic", x = 22, y = 23 },
		{ Type = "basic", x = 4, y = 9 },
	},
	queue_spot =
	{
		{ Type = "queue_spot", x = 29, y = 19 },
		{ Type = "queue_spot", x = 35, y = 11 },
	},
	exits =
	{
		{ Type = "exits", x = 20, y = 23 },
		{ Type = "exits", x = 21, y = 23 },
	},
	cutscene =
	{
		{ Type = "cutscene", x = 20, y = 14 },
	},
}
