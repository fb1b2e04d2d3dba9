-- Cutscene sections and their actors' lines ("Actor1"/"Actions1", "Actor2"/"Actions2", ...):
-- a section ends when every line has been played, then "Next" follows.
Cutscenes = {
	-- The opening of the demo shop's day, in the warm light of the morning: the guest comes in
	-- at the door (a spot just inside it) and the chef walks out from behind the counter to
	-- greet her in the room.
	{
		Name = "opening", Next = "opening_greeting", TriggerLogic = "scene_color[255,190,120,64]",
		Actor1 = "Chef", Actions1 = "go_pos[13,10]",
		Actor2 = "Guest", Actions2 = "spawn_pos[20,22], go_pos[15,11]",
	},
	{
		Name = "opening_greeting", Next = "opening_end",
		Actor1 = "Chef", Actions1 = "play_anim[work], loop_anim[idle1,1]",
		Actor2 = "Guest", Actions2 = "play_anim[work]",
	},
	-- Back to the day's own light behind a fade; the chef returns to her place behind the
	-- counter.
	{
		Name = "opening_end", TriggerLogic = "restore_scene",
		Actor1 = "Chef", Actions1 = "go_pos[10,9]",
	},
}
