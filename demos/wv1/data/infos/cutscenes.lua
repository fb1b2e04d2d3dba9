-- Cutscene sections and their actors' lines ("Actor1"/"Actions1", "Actor2"/"Actions2", ...):
-- a section ends when every line has been played, then "Next" follows.
Cutscenes = {
	-- The opening of the demo day, in the warm light of the morning: the guest comes in and
	-- the chef walks over to greet her.
	{
		Name = "opening", Next = "opening_greeting", TriggerLogic = "scene_color[255,190,120,64]",
		Actor1 = "Chef", Actions1 = "go_pos[3,2]",
		Actor2 = "Guest", Actions2 = "go_pos[2,4]",
	},
	{
		Name = "opening_greeting", Next = "opening_end",
		Actor1 = "Chef", Actions1 = "play_anim[work], loop_anim[idle1,1]",
		Actor2 = "Guest", Actions2 = "play_anim[work]",
	},
	-- Back to the day's own light behind a fade; the chef returns to the counter.
	{
		Name = "opening_end", TriggerLogic = "restore_scene",
		Actor1 = "Chef", Actions1 = "go_pos[4,2]",
	},
}
