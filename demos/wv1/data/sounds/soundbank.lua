-- The demo's sound bank: effect names, their sound files and how they play.
-- Rows with the same Name are variants of one effect. SoundBias is the volume of a play,
-- PitchRand lets each play run up to that fraction faster or slower, and ForceCache = 1
-- loads the file at start instead of at its first play.
-- The files are made by tools/sfxgen/make_sounds.sh.
SoundBank =
{
	{ Name = "button_press", Filename = "sounds/button_press.ogg", SoundBias = 1.0, PitchRand = 0.05, ForceCache = 1 },
	{ Name = "button_over", Filename = "sounds/button_over.ogg", SoundBias = 0.7 },
	-- The engine's screens and popups play this name as the pointer comes over a button.
	{ Name = "button_rollover", Filename = "sounds/button_over.ogg", SoundBias = 0.7 },
	-- The settings page of the slide-out menus plays this when its sound slider moves.
	{ Name = "ui_click", Filename = "sounds/button_press.ogg", SoundBias = 1.0 },
	-- The settings panel plays these when the sound and voice sliders move or are let go.
	{ Name = "sound_test", Filename = "sounds/sound_test.ogg", SoundBias = 1.0 },
	{ Name = "vo_test", Filename = "sounds/vo_test.ogg", SoundBias = 1.0 },
	-- Every change of screen (a game state left for another).
	{ Name = "screen_transition", Filename = "sounds/screen_transition.ogg", SoundBias = 0.5 },
	-- The award pop-up's fanfare (the achievements' Sound).
	{ Name = "achievement", Filename = "sounds/achievement.ogg", SoundBias = 0.9 },
	-- ---- the demo cat ----
	-- The shop cat's meow when it is clicked.
	{ Name = "cat_meow", Filename = "sounds/cat_meow.ogg", SoundBias = 0.8 },
	-- The hungry cat's yowl, looped by its yowling animation until it is fed.
	{ Name = "cat_hungry", Filename = "sounds/cat_hungry.ogg", SoundBias = 0.8 },
	-- ---- the heroine ----
	-- Her footsteps, looped while she walks (the Chef's FootstepsSound; a loop of the sound map).
	{ Name = "steps", Filename = "sounds/steps.ogg", SoundBias = 0.5 },
	-- ---- customers ----
	-- A customer group's patience falls to its low threshold, and then below it.
	{ Name = "customer_becomes_annoyed", Filename = "sounds/customer_becomes_annoyed.ogg", SoundBias = 0.8 },
	{ Name = "customer_becomes_angry", Filename = "sounds/customer_becomes_angry.ogg", SoundBias = 0.9 },
	-- ---- HUD score stars ----
	-- The displayed score passes the goal of the first, second and third star.
	{ Name = "1star_score_reached", Filename = "sounds/1star_score_reached.ogg", SoundBias = 0.9 },
	{ Name = "2star_score_reached", Filename = "sounds/2star_score_reached.ogg", SoundBias = 0.9 },
	{ Name = "3star_score_reached", Filename = "sounds/3star_score_reached.ogg", SoundBias = 0.9 },
	-- ---- scoring ----
	-- The coin of an award; the number climbs with each coin of a run.
	{ Name = "coin1", Filename = "sounds/coin1.ogg", SoundBias = 0.8 },
	{ Name = "coin2", Filename = "sounds/coin2.ogg", SoundBias = 0.8 },
	{ Name = "coin3", Filename = "sounds/coin3.ogg", SoundBias = 0.8 },
	{ Name = "coin4", Filename = "sounds/coin4.ogg", SoundBias = 0.8 },
	{ Name = "coin5", Filename = "sounds/coin5.ogg", SoundBias = 0.8 },
	{ Name = "coin6", Filename = "sounds/coin6.ogg", SoundBias = 0.8 },
	{ Name = "coin7", Filename = "sounds/coin7.ogg", SoundBias = 0.8 },
	{ Name = "coin8", Filename = "sounds/coin8.ogg", SoundBias = 0.8 },
	{ Name = "coin9", Filename = "sounds/coin9.ogg", SoundBias = 0.8 },
	-- ---- end of the day ----
	{ Name = "level_completed", Filename = "sounds/level_completed.ogg", SoundBias = 0.9 },
	{ Name = "level_failed", Filename = "sounds/level_failed.ogg", SoundBias = 0.9 },
	-- ---- the shop before the day ----
	-- An upgrade bought in the shop, or a product chosen for the menu.
	{ Name = "product_upgrade", Filename = "sounds/product_upgrade.ogg", SoundBias = 0.9 },
	-- ---- the world map ----
	-- A node's stage passed, the next node opening, the avatar's steps while it walks and
	-- its arrival; the unlock blink's bell.
	{ Name = "map_level_complete", Filename = "sounds/map_level_complete.ogg", SoundBias = 0.9 },
	{ Name = "map_level_unlock", Filename = "sounds/map_level_unlock.ogg", SoundBias = 0.9 },
	{ Name = "map_avatar_move", Filename = "sounds/map_avatar_move.ogg", SoundBias = 0.6 },
	{ Name = "map_avatar_stop", Filename = "sounds/map_avatar_stop.ogg", SoundBias = 0.8 },
	{ Name = "trophy_unlocked", Filename = "sounds/trophy_unlocked.ogg", SoundBias = 0.8 },
}
