-- What the demo event does when the level starts. Inside an action's brackets its items are
-- separated by "|" (a "," ends the action).
EventActions = {
	-- The heroine greets the player in a speech bubble for four seconds.
	{ Name = "RushStart", Trigger = "levelstart[]", Actor1 = "Chef",
	  Actions1 = "dialog[txt_demo_greeting|dialog|4]" },
	-- ---- level-event popup ----
	-- One part of the rush passes at every 30 % of the day.
	{ Name = "RushPart", Trigger = "time_multiple_of_percent[30]", Actor1 = "Chef", Actions1 = "trigger_event_progress" },
}
