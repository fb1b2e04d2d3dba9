-- The demo's customer group: one knitter who sits at the table.
Customers =
{
	{ Name = "walkin", Actors = "knitter", Logic = "walkin_logic[1]", ServiceProps = "table_1[1]", WaitCycle = 10, WorkCycle = 4 },
}
