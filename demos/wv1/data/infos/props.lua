-- The demo stage's props: where tea is brewed, where the goods wait, where customers sit and
-- where they pay. BaseAnim plus "_" and a state's PropAnim names the animation shown. A prop
-- with a Slot above 0 is one of the two products of a menu spot (infos/propmenu.lua): the
-- level holds it back until the player has chosen which of the two stands there.
Props = {
	-- The tea counter: a click sends the chef to brew; after the brewing a cup stands on it.
	{ Name = "Counter", BaseAnim = "counter", States = "CounterIdle, CounterBrewing, CounterReady",
	  AccessDir = "down", ClickPriority = 3, GrantItem = "Tea",
	  WidgetAnchor = "Top[Bottom]" },
	-- The shelf opens once the till has been opened at the cashier (the level flag "till_open").
	{ Name = "Shelf", BaseAnim = "shelf", States = "ShelfEmpty, ShelfStocked", AccessDir = "down",
	  GrantItem = "Cake" },
	-- A table group: a table and its chairs sharing a group name in the level file. The
	-- "table" and "seat" logics register them with the controller, which reserves the
	-- whole group for a party of customers. A chair turns its customer towards the table
	-- and sits it down (the figure's "_sitting" animations): "Seat" stands left of its table
	-- (the customer faces right), "SeatMirrored" right of it (the customer faces left).
	{ Name = "Table", BaseAnim = "table", States = "TableFree, TableTaken", AccessDir = "left",
	  ActiveLogic = "table" },
	{ Name = "Seat", BaseAnim = "seat", States = "SeatFree", AccessDir = "up", SortOffset = -0.5,
	  ActiveLogic = "seat[rightface, sitting]" },
	{ Name = "SeatMirrored", BaseAnim = "seat", States = "SeatFree", AccessDir = "up", SortOffset = -0.5,
	  ActiveLogic = "seat[leftface, sitting]" },
	-- The take-out table: customers who take their order away line up in front of it.
	{ Name = "TakeoutTable", BaseAnim = "takeout", States = "TakeoutFree", AccessDir = "down",
	  ActiveLogic = "table_takeout" },
	{ Name = "Cashier", BaseAnim = "cashier", States = "CashierIdle, CashierPaying", AccessDir = "down",
	  GrantItem = "Receipt" },
	-- ---- props with a logic ----
	-- The tea shelf hands out a few packets (the controller's refill stock), the number left
	-- shown on it; empty, it waits for the staff to unpack the crate, which fills it again.
	{ Name = "TeaShelf", BaseAnim = "teashelf", States = "TeaShelfStocked", AccessDir = "down", GrantItem = "Tea",
	  ActiveLogic = "refillable_pickup" },
	{ Name = "TeaCrate", BaseAnim = "teacrate", States = "TeaCrateIdle", AccessDir = "down",
	  ActiveLogic = "refiller[TeaShelf]" },
	-- The kiln needs ten seconds of firing in all, over as many visits as it takes; its bar
	-- and percentage show how far it has come.
	{ Name = "Kiln", BaseAnim = "kiln", States = "KilnCold, KilnWarm, KilnFiringLow, KilnFiringHigh, KilnDone",
	  AccessDir = "down", WidgetAnchor = "Top[Bottom]",
	  ActiveLogic = "progressive_state_changer[KilnFiringLow, KilnFiringHigh, KilnCold, KilnWarm, KilnDone, 10, psc_progress]" },
	-- ---- payment ----
	-- The payment desk: when the chef gets there, every party waiting to pay pays; with
	-- nobody waiting the visit does nothing.
	{ Name = "PaymentDesk", BaseAnim = "cashier", States = "PaymentDeskIdle", AccessDir = "down",
	  ActiveLogic = "cashier" },
	-- ---- the shop before the day ----
	-- The brass counter the counter upgrade (infos/upgrades.lua) puts in the tea counter's
	-- place: it brews in less time than the plain one.
	{ Name = "CounterDeluxe", BaseAnim = "counter_deluxe",
	  States = "CounterDeluxeIdle, CounterDeluxeBrewing, CounterDeluxeReady",
	  AccessDir = "down", ClickPriority = 3, GrantItem = "Tea",
	  WidgetAnchor = "Top[Bottom]" },
	-- The menu spot's two products (Slot 1): cake from the cake stand or scones from the
	-- basket. The level file places one of them; the player's choice decides its kind.
	{ Name = "CakeStand", BaseAnim = "cakestand", States = "CakeStandStocked", AccessDir = "down",
	  GrantItem = "Cake", Slot = 1 },
	{ Name = "SconeBasket", BaseAnim = "sconebasket", States = "SconeBasketStocked", AccessDir = "down",
	  GrantItem = "Scone", Slot = 1 },
	-- ---- the shop cat ----
	-- The cat's food and water bowls: the staff fill either, which feeds the cat. A hungry cat
	-- makes the food bowl show an alert until it is fed.
	{ Name = "cat_foodbowl_01", BaseAnim = "catbowl", States = "CatFoodBowlIdle", AccessDir = "down" },
	{ Name = "cat_foodbowl_03", BaseAnim = "catbowl", States = "CatWaterBowlIdle", AccessDir = "down" },
	-- The gift box the controller stands on a menu spot while its choice is open.
	{ Name = "wvh_gift_box", BaseAnim = "giftbox", States = "GiftBoxIdle", AccessDir = "down" },
}
