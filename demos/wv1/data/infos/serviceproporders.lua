-- The items each service prop takes orders for, each with the stage Index it starts at: the
-- test stage (Index 0) and the first day order tea only. The customers are served at the
-- tables ("Table"); a group orders up to MaxItemsPerOrder.
ServicePropOrders = {
	{ Name = "Table", MaxItemsPerOrder = 3, Items = "Tea[0], Cake[2]" },
	{ Name = "Counter", MaxItemsPerOrder = 2, Items = "Tea[0], Cake[1]" },
}
