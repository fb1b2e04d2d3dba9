-- What the demo event does when the level starts. Inside an action's brackets its items are
-- separated by "|" (a "," ends the action).
EventActions = {
	-- The heroine greets the player in a speech bubble at her right for four seconds (above
	-- her it would stand under the HUD: she starts at the top of the shop).
	{ Name = "RushStart", Trigger = "levelstart[]", Actor1 = "Chef",
	  Actions1 = "dialog[txt_demo_greeting|dialog|4|R]" },
	-- ---- level-event popup ----
	-- One part of the rush passes at every 30 % of the day.
	{ Name = "RushPart", Trigger = "time_multiple_of_percent[30]", Actor1 = "Chef", Actions1 = "trigger_event_progress" },
}
