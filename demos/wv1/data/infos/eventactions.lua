-- What the demo event does when the level starts. Inside an action's brackets its items are
-- separated by "|" (a "," ends the action).
EventActions = {
	-- The heroine greets the player in a speech bubble for four seconds.
	{ Name = "RushStart", Trigger = "levelstart[]", Actor1 = "Chef",
	  Actions1 = "dialog[txt_demo_greeting|dialog|4]" },
}
