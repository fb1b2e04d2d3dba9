-- The demo shop, in the shop's room (level/shop_room.lua: 42 x 24 tiles of 32 pixels, the
-- walls and the door of four tiles in the middle of the bottom row). Along the back wall
-- stand the tea counter, the shelf, the tea shelf with its crate and the kiln; the cashier
-- stands on the right, three tables with two chairs each (table groups "table_1" to
-- "table_3", where the customers sit) in the room and the take-out table near the door. The heroine starts behind the counter. Beside the cashier
-- stands the payment desk, where the parties that finished pay. Right of the kiln is the
-- menu spot (Slot 1 of infos/props.lua): the cake stand placed there is held back until the
-- player chooses cake or scones for the day.
dofile("level/shop_room.lua")

WVH.Objs =
{
	{ Type = "PROP", Data = "Counter", x = 8, y = 6 },
	{ Type = "PROP", Data = "Shelf", x = 13, y = 6 },
	{ Type = "PROP", Data = "TeaShelf", x = 18, y = 6 },
	{ Type = "PROP", Data = "TeaCrate", x = 22, y = 6 },
	{ Type = "PROP", Data = "Kiln", x = 27, y = 6 },
	{ Type = "PROP", Data = "Cashier", x = 35, y = 9 },
	{ Group = "table_1", Type = "PROP", Data = "Table", x = 14, y = 15 },
	{ Group = "table_1", Type = "PROP", Data = "Seat", x = 11, y = 15 },
	{ Group = "table_1", Type = "PROP", Data = "SeatMirrored", x = 17, y = 15 },
	{ Group = "table_2", Type = "PROP", Data = "Table", x = 7, y = 19 },
	{ Group = "table_2", Type = "PROP", Data = "Seat", x = 4, y = 19 },
	{ Group = "table_2", Type = "PROP", Data = "SeatMirrored", x = 10, y = 19 },
	{ Group = "table_3", Type = "PROP", Data = "Table", x = 35, y = 15 },
	{ Group = "table_3", Type = "PROP", Data = "Seat", x = 32, y = 15 },
	{ Group = "table_3", Type = "PROP", Data = "SeatMirrored", x = 38, y = 15 },
	{ Group = "takeout_1", Type = "PROP", Data = "TakeoutTable", x = 29, y = 17 },
	{ Type = "DECO", Data = "Plant", x = 2, y = 5 },
	{ Type = "DECO", Data = "Plant", x = 39, y = 5 },
	{ Type = "DECO", Data = "ShopSign", x = 37, y = 4 },
	{ Type = "DECO", Data = "Lamp", x = 3, y = 21 },
	{ Type = "DECO", Data = "Plant", x = 38, y = 21 },
	{ Type = "ACTOR", Data = "Chef", x = 10, y = 9 },
	-- ---- payment ----
	{ Type = "PROP", Data = "PaymentDesk", x = 38, y = 9 },
	-- ---- the shop before the day ----
	{ Type = "PROP", Data = "CakeStand", x = 31, y = 6 },
}
