-- Routines of scripted actors: "<script>_start" runs whenever the actor falls idle, so a
-- start routine loops.
LogicScript = {
	-- The chef strolls to the counter's side, works there, waits a little and leaves by the
	-- first cutscene waypoint.
	{ Name = "chef_stroll_start", ActionSet = "go_pos[4,2], play_anim[work], loop_anim[idle1,2], go_wp[1]" },
}
