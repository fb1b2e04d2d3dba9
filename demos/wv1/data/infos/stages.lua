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
	  MaxQueue = 3, QueueDir = "left" },
}
