-- What the demo event does when the level starts.
EventActions = {
	-- The heroine greets the player in a speech bubble for four seconds, then waves.
	{ Name = "RushStart", Trigger = "levelstart[]", Actor1 = "Chef",
	  Actions1 = "dialog[txt_demo_greeting, dialog, 4], face[down], wave" },
}
