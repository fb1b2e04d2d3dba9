-- The demo's stages. "STAGE_1" is the first day a new player plays (Index 1: the prop-menu
-- lesson, the shop cat and the refill shelf); "demo_01", "demo_02" and "demo_03" are the days
-- after it. All four are on the world map's region "demo" (infos/mapregions.lua), played in
-- Index order in the same shop: the customers are served at the tables (ServiceProps
-- "Table"); a group comes every SpawnInterval seconds while a table is free. demo_03 has the
-- highest Index: the game's last day.
Stages = {
	-- ---- the first day ----
	-- The demo shop with the cat ("Cat", the stage's second actor, on the basic waypoint 7 by
	-- its two bowls) and casual customers only, who like the cake of the menu spot and the cat.
	{ Name = "STAGE_1", Index = 1, LevelFile = "level/stage_1.lua", WaypointsFile = "level/stage_1_wp.lua",
	  Time = 120, Customers = "env1_casuals[1]", Actors = "Chef[0], Cat[7]", ServiceProps = "Table",
	  SpawnInterval = 12,
	  Score1Star = 30, Score2Star = 80, Score3Star = 130, Score4Star = 180, Score5Star = 230,
	  MaxQueue = 3, QueueDir = "left" },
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
	-- Index 0 keeps it out of the days a player goes through, and the orders to tea. Its node
	-- is on the map of the region "test".
	{ Name = "demo_test", Index = 0, LevelFile = "level/demo_test.lua", WaypointsFile = "level/demo_test_wp.lua",
	  Time = 6, Customers = "Pair[1]", ServiceProps = "Table", SpawnInterval = 4,
	  Score1Star = 10, Score2Star = 40, Score3Star = 80, Score4Star = 120, Score5Star = 160,
	  MaxQueue = 1, QueueDir = "left" },
}
