-- The demo's one stage.
Stages = {
	{ Name = "DemoDay", Index = 1, LevelFile = "levels/demo_day.lua", Time = 120, Customers = "Visitor[1]",
	  Actors = "Chef[1]", ServiceProps = "Counter", Score1Star = 50, Score2Star = 100, Score3Star = 150,
	  QueueDir = "left", Event = "DemoRush" },
}
