-- The one demo stage.
Stages =
{
	{
		Name = "stage_01",
		Index = 1,
		LevelFile = "levels/stage_01.lua",
		WaypointsFile = "levels/stage_01_wp.lua",
		BGScene = "bg/shop.lua",
		Time = 120,
		Score1Star = 30, Score2Star = 60, Score3Star = 90, Score4Star = 110, Score5Star = 130,
		Customers = "walkin[1]",
		Actors = "mabel[1]",
		ServiceProps = "table_1",
		MaxQueue = 2,
		QueueDir = "up",
		SpawnInterval = 8,
	},
}
