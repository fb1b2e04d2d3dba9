-- The demo's stages. "demo_01" is the shop the main menu's Play opens: its customers are
-- served at the tables (ServiceProps "Table"); a group comes every SpawnInterval seconds
-- while a table is free.
Stages = {
	{ Name = "DemoDay", Index = 1, LevelFile = "levels/demo_day.lua", Time = 120, Customers = "Visitor[1]",
	  Actors = "Chef[1]", ServiceProps = "Table", Score1Star = 50, Score2Star = 100, Score3Star = 150,
	  QueueDir = "left", Event = "DemoRush" },
	{ Name = "demo_01", Index = 2, LevelFile = "level/demo_01.lua", WaypointsFile = "level/demo_01_wp.lua",
	  Time = 180, Customers = "Visitor[3], Rushed[1]", Actors = "Chef[0]", ServiceProps = "Table",
	  SpawnInterval = 10,
	  Score1Star = 60, Score2Star = 120, Score3Star = 180, Score4Star = 240, Score5Star = 300,
	  MaxQueue = 3, QueueDir = "left", Event = "DemoRush" },
	-- ---- the test stage ----
	-- "demo_test": a short day in the small test shop, for the process test. Two parties of
	-- two come (the second SpawnInterval seconds after the first), and the day ends before a
	-- third could: the player serves the first, the second runs out of patience and leaves.
	-- Index 1 keeps the orders to tea (cake comes at Index 2).
	{ Name = "demo_test", Index = 1, LevelFile = "level/demo_test.lua", WaypointsFile = "level/demo_test_wp.lua",
	  Time = 7, Customers = "Pair[1]", ServiceProps = "Table", SpawnInterval = 5,
	  Score1Star = 10, Score2Star = 40, Score3Star = 80, Score4Star = 120, Score5Star = 160,
	  MaxQueue = 1, QueueDir = "left" },
}
