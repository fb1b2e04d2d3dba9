-- The test shop's named spots. basic: the tiles just inside the door, where arriving
-- customers appear (the controller starts a group on a random basic spot; the heroine stands
-- where the level file puts her, so she has none); queue_spot: the head of the line at the
-- take-out table; exits: the door in the front wall. The reader gives each spot its list's
-- name as its Type.
WVH =
{
	basic =
	{
		{ Type = "basic", x = 19, y = 22 },
		{ Type = "basic", x = 20, y = 22 },
		{ Type = "basic", x = 21, y = 22 },
		{ Type = "basic", x = 22, y = 22 },
	},
	queue_spot =
	{
		{ Type = "queue_spot", x = 27, y = 15 },
	},
	exits =
	{
		{ Type = "exits", x = 20, y = 23 },
		{ Type = "exits", x = 21, y = 23 },
	},
}
