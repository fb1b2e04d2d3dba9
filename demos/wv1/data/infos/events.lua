-- The demo stage's level event.
Events = {
	{ Name = "DemoRush", GoalText = "EVENT_DEMO_RUSH", GoalParts = 3, EventActions = "RushStart" },
}
