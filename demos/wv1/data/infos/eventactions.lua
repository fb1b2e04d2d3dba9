-- What the demo event does when the level starts.
EventActions = {
	{ Name = "RushStart", Trigger = "levelstart[]", Actor1 = "Chef", Actions1 = "face[down], wave" },
	-- ---- level-event popup ----
	-- One part of the rush passes at every 30 % of the day.
	{ Name = "RushPart", Trigger = "time_multiple_of_percent[30]", Actor1 = "Chef", Actions1 = "trigger_event_progress" },
}
