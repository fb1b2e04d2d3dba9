-- The demo's one customer group.
Customers = {
	{ Name = "Visitor", MinSize = 1, MaxSize = 2, Actors = "Guest", Likes = "Cake", ServiceProps = "Counter[1]",
	  RequiresProp = "Table", Logic = "VisitorLogic[1]", WaitCycle = 12, Icon = "icon_visitor" },
}
