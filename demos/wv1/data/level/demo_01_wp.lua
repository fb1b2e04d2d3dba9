-- The demo shop's named spots. basic: where the heroine waits (the stage's Actors entry names
-- the first), then the tiles just inside the door, where arriving customers appear (the
-- controller starts a group on a random basic spot); queue_spot: the head of
-- the line at the take-out table and at the cashier (the line grows towards the stage's
-- QueueDir, four tiles a place); exits: the door in the front wall; cutscene: the middle of
-- the room. The reader gives each spot its list's name as its Type.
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
