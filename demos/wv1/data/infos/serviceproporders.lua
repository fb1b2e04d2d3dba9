-- The items each service prop takes orders for, with the stage Index they start at.
ServicePropOrders = {
	{ Name = "Counter", MaxItemsPerOrder = 2, Items = "Tea[1], Cake[1]" },
}
