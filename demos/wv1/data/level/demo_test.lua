-- The test shop: the shop's room (level/shop_room.lua, as in the demo shop) with a small service
-- corner right by the door, so that a day of a few customers plays in well under a minute:
-- the tea counter and the payment desk behind, two tables of two chairs each (table groups
-- "table_1" and "table_2") in front, and the take-out table where a party that finished
-- waits to pay. The heroine starts beside the counter. Left of the counter is the menu spot
-- (Slot 1 of infos/props.lua): the cake stand placed there is held back until the player
-- chooses cake or scones for the day.
dofile("level/shop_room.lua")

WVH.Objs =
{
	{ Type = "PROP", Data = "Counter", x = 17, y = 13 },
	{ Type = "PROP", Data = "PaymentDesk", x = 21, y = 13 },
	{ Group = "takeout_1", Type = "PROP", Data = "TakeoutTable", x = 27, y = 13 },
	{ Group = "table_1", Type = "PROP", Data = "Table", x = 17, y = 18 },
	{ Group = "table_1", Type = "PROP", Data = "Seat", x = 14, y = 18 },
	{ Group = "table_1", Type = "PROP", Data = "SeatMirrored", x = 20, y = 18 },
	{ Group = "table_2", Type = "PROP", Data = "Table", x = 26, y = 18 },
	{ Group = "table_2", Type = "PROP", Data = "Seat", x = 23, y = 18 },
	{ Group = "table_2", Type = "PROP", Data = "SeatMirrored", x = 29, y = 18 },
	{ Type = "DECO", Data = "Plant", x = 12, y = 13 },
	{ Type = "DECO", Data = "Lamp", x = 31, y = 13 },
	{ Type = "ACTOR", Data = "Heroine", x = 18, y = 14 },
	-- ---- the shop before the day ----
	{ Type = "PROP", Data = "CakeStand", x = 14, y = 13 },
}
