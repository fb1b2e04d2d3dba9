-- Routines of scripted actors: "<script>_start" runs whenever the actor falls idle, so a
-- start routine loops.
LogicScript = {
	-- A stroll for a scripted member of the staff: to the counter's side, work there, wait a
	-- little and leave by the first cutscene waypoint. The player's heroine has no idle
	-- routine of her own: a routine would run before the errands the player's clicks give her.
	{ Name = "chef_stroll_start", ActionSet = "go_pos[4,2], play_anim[work], loop_anim[idle1,2], go_wp[1]" },
	-- ---- the demo cat ----
	-- The cat wanders a tile to the right and back, grooming and dozing in between for a
	-- few whole seconds; a click makes it sparkle and meow. Walk offsets count from where the
	-- cat stood when the routine began, so go_rel_pos[0,0] brings it home.
	{ Name = "cat_start", ActionSet = "go_rel_pos[1,0], loop_anim[work,2], wait_random[1,3], go_rel_pos[0,0], wait_random[2]" },
	{ Name = "cat_onclick", ActionSet = "play_fx[cat_sparkle], play_sound[cat_meow]" },
}
