-- The demo stage's level event.
Events = {
	-- Its three parts pass at 30, 60 and 90 % of the day (RushPart); the level-event popup
	-- shows them in a ring with the icon.
	{ Name = "DemoRush", GoalText = "EVENT_DEMO_RUSH", GoalParts = 3, EventActions = "RushStart, RushPart",
	  Icon = "ui_img/minigame/minigame_icon.png" },
}
