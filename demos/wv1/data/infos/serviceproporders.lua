-- What a customer at the table orders: one scarf.
ServicePropOrders =
{
	{ Name = "table_1", Items = "scarf[1]", MaxItemsPerOrder = 1 },
}
