-- The items each service prop takes orders for, each with the stage Index it starts at: the
-- test stage (Index 0) orders tea only; from the first day (Index 1) on, the tables take cake
-- as well, the menu spot's product (the cake stand or, when the player chose it, the scones
-- that orders for cake then ask for). The customers are served at the tables ("Table"); a
-- group orders up to MaxItemsPerOrder.
ServicePropOrders = {
	{ Name = "Table", MaxItemsPerOrder = 3, Items = "Tea[0], Cake[1]" },
	{ Name = "Counter", MaxItemsPerOrder = 2, Items = "Tea[0], Cake[1]" },
}
