-- The demo's stages. "demo_01", "demo_02" and "demo_03" are the three days of the world
-- map's region "demo" (infos/mapregions.lua), played in Index order in the same shop: the
-- customers are served at the tables (ServiceProps "Table"); a group comes every
-- SpawnInterval seconds while a table is free. Index 1 is the test stage's: a new player
-- starts with Index 2 open (the game's profile), so the demo's days begin at demo_01.
Stages = {
	{ Name = "demo_01", Index = 2, LevelFile = "level/demo_01.lua", WaypointsFile = "level/demo_01_wp.lua",
	  Time = 180, Customers = "Visitor[3], Rushed[1]", Actors = "Chef[0]", ServiceProps = "Table",
	  SpawnInterval = 10,
	  Score1Star = 60, Score2Star = 120, Score3Star = 180, Score4Star = 240, Score5Star = 300,
	  MaxQueue = 3, QueueDir = "left", Event = "DemoRush" },
	-- The second day: busier, with higher goals.
	{ Name = "demo_02", Index = 3, LevelFile = "level/demo_01.lua", WaypointsFile = "level/demo_01_wp.lua",
	  Time = 180, Customers = "Visitor[3], Rushed[2]", Actors = "Chef[0]", ServiceProps = "Table",
	  SpawnInterval = 9,
	  Score1Star = 80, Score2Star = 150, Score3Star = 220, Score4Star = 280, Score5Star = 340,
	  MaxQueue = 3, QueueDir = "left", Event = "DemoRush" },
	-- The third and last day.
	{ Name = "demo_03", Index = 4, LevelFile = "level/demo_01.lua", WaypointsFile = "level/demo_01_wp.lua",
	  Time = 180, Customers = "Visitor[2], Rushed[3]", Actors = "Chef[0]", ServiceProps = "Table",
	  SpawnInterval = 8,
	  Score1Star = 100, Score2Star = 180, Score3Star = 260, Score4Star = 320, Score5Star = 380,
	  MaxQueue = 3, QueueDir = "left", Event = "DemoRush" },
	-- ---- the test stage ----
	-- "demo_test": a short day in the small test shop, for the process test. Two parties of
	-- two come (the second SpawnInterval seconds after the first), and the day ends before a
	-- third could: the player serves the first, the second runs out of patience and leaves.
	-- Index 1 keeps the orders to tea (cake comes at Index 2). Its node is on the map of the
	-- region "test".
	{ Name = "demo_test", Index = 1, LevelFile = "level/demo_test.lua", WaypointsFile = "level/demo_test_wp.lua",
	  Time = 6, Customers = "Pair[1]", ServiceProps = "Table", SpawnInterval = 4,
	  Score1Star = 10, Score2Star = 40, Score3Star = 80, Score4Star = 120, Score5Star = 160,
	  MaxQueue = 1, QueueDir = "left" },
}
