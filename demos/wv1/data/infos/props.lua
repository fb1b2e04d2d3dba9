-- The shop's props for the demo stage: the sewing counter that hands out a scarf, a
-- table with its seat where a customer waits, and the cashier. States are in propstates.lua.
Props =
{
	{ Name = "sewing_counter", BaseAnim = "sewing_counter", States = "counter_ready", AccessDir = "DOWN", GrantItem = "scarf", UseVAnimCollision = true },
	{ Name = "table_1", BaseAnim = "table", ActiveLogic = "table", States = "table_idle", Slot = 1, UseVAnimCollision = true },
	{ Name = "seat_1", BaseAnim = "chair", ActiveLogic = "seat[rightface]", States = "seat_idle", Slot = 1, UseVAnimCollision = true },
	{ Name = "cashier", BaseAnim = "cashier", ActiveLogic = "cashier", States = "cashier_idle", AccessDir = "UP", UseVAnimCollision = true },
}
