-- The demo's customer groups. ServiceProps names the prop kind a group is served at: the
-- kind of the table of a table group ("Table"), which the controller matches against the
-- stage's ServiceProps and the level's table groups. Logic picks a CustomerLogic set by
-- weight. WaitCycle is the patience in seconds (five hearts), WorkCycle the time the group
-- spends over its delivered order; below LowPatienceThreshold hearts the group is annoyed.
-- Likes names the items a group is fond of (the first group liking an item is the one the
-- menu popups show beside it); Icon is the group's face in the shop's customer forecast.
Customers = {
	-- ---- the first day ----
	-- Casual customers, alone or in pairs, in no hurry: fond of cake (the menu spot's casual
	-- choice, so they come before the other kinds that like it) and of the shop cat.
	{ Name = "env1_casuals", MinSize = 1, MaxSize = 2, Actors = "Guest", Likes = "Cake, cat", ServiceProps = "Table[1]",
	  RequiresProp = "Table", Logic = "VisitorLogic[1]", WaitCycle = 45, WorkCycle = 6,
	  LowPatienceThreshold = 2, TipScale = 1.0, Icon = "icon_casuals" },
	-- A pair of friends (or one on their own) out for tea and cake.
	{ Name = "Visitor", MinSize = 1, MaxSize = 2, Actors = "Guest", Likes = "Cake", ServiceProps = "Table[1]",
	  RequiresProp = "Table", Logic = "VisitorLogic[1]", WaitCycle = 40, WorkCycle = 8,
	  LowPatienceThreshold = 2, TipScale = 1.0, Icon = "icon_visitor" },
	-- A customer in a hurry: alone, little patience, quick over the tea.
	-- A scone is quicker to eat than a cake.
	{ Name = "Rushed", MinSize = 1, MaxSize = 1, Actors = "Guest", Likes = "Tea, Scone", ServiceProps = "Table[1]",
	  RequiresProp = "Table", Logic = "VisitorLogic[1]", WaitCycle = 20, WorkCycle = 4,
	  LowPatienceThreshold = 3, TipScale = 1.5, Icon = "icon_rushed" },
	-- ---- the test stage ----
	-- Two friends in a hurry who both want tea, so that a party always orders exactly two
	-- cups. WaitCycle 15 s: 18 s of waiting on easy, 12 s on normal.
	{ Name = "Pair", MinSize = 2, MaxSize = 2, Actors = "BriskGuest", Likes = "Tea", ServiceProps = "Table[1]",
	  RequiresProp = "Table", Logic = "VisitorLogic[1]", WaitCycle = 15, WorkCycle = 3,
	  LowPatienceThreshold = 2, TipScale = 1.0, Icon = "icon_pair" },
}
