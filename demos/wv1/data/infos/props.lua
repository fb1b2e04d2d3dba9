-- The demo stage's props: where customers are served, where they sit and where they pay.
Props = {
	{ Name = "Counter", BaseAnim = "counter", States = "CounterIdle, CounterServing", AccessDir = "down",
	  Slot = 1, ActiveLogic = "service[]", ClickPriority = 3 },
	{ Name = "Table", BaseAnim = "table", States = "TableFree, TableTaken", AccessDir = "left", Slot = 2 },
	{ Name = "Seat", BaseAnim = "seat", States = "SeatFree", AccessDir = "up", Slot = 3, SortOffset = -0.5 },
	{ Name = "Cashier", BaseAnim = "cashier", States = "CashierIdle, CashierPaying", AccessDir = "down",
	  Slot = 4, GrantItem = "Receipt" },
}
