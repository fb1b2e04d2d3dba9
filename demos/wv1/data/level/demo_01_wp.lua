-- The demo shop's named spots. basic: where the heroine waits (the stage's Actors entry names
-- the first) and the spots in front of the table and the counter; queue_spot: the head of
-- the line at the take-out table and at the cashier (the line grows towards the stage's
-- QueueDir, four tiles a place); exits: the door in the front wall; cutscene: the middle of
-- the room. The reader gives each spot its list's name as its Type.
WVH =
{
	basic =
	{
		{ Type = "basic", x = 10, y = 9 },
		{ Type = "basic", x = 14, y = 17 },
		{ Type = "basic", x = 8, y = 8 },
		{ Type = "basic", x = 20, y = 12 },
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
