-- The items each service prop takes orders for, each with the stage Index it starts at. The
-- customers are served at the tables ("Table"); a group orders up to MaxItemsPerOrder.
ServicePropOrders = {
	{ Name = "Table", MaxItemsPerOrder = 3, Items = "Tea[1], Cake[2]" },
	{ Name = "Counter", MaxItemsPerOrder = 2, Items = "Tea[1], Cake[1]" },
}
