-- What the demo event does when the level starts.
EventActions = {
	{ Name = "RushStart", Trigger = "levelstart[]", Actor1 = "Chef", Actions1 = "face[down], wave" },
}
