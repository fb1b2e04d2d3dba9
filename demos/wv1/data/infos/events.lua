-- The demo stage's level event.
Events = {
	-- Its three parts pass at 30, 60 and 90 % of the day (RushPart); the level-event popup
	-- shows them in a ring with the icon. The parts pass with the clock alone, whether or not
	-- anyone is served, so what they pay (3 x 5 + 15 = 30) stays well below the first star of
	-- every day it runs on: a shop left alone earns no star.
	{ Name = "DemoRush", GoalText = "EVENT_DEMO_RUSH", GoalParts = 3, EventActions = "RushStart, RushPart",
	  PartialScoreValue = 5, CompletionScoreValue = 15, Icon = "ui_img/minigame/minigame_icon.png" },
}
