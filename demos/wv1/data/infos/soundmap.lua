-- The game's sound map: which names are music sets, stings and loops, and which sound
-- effects are unique (not started again while playing) or interrupting (a new play cuts the
-- playing one off). Every other name of sounds/soundbank.lua is a plain sound effect, and
-- every music/*.ogg stream named nowhere here becomes a music set of its own.
-- Type: music, sting, sting_pause, loop, unique or interrupt. Set: the set groups of a music
-- set or sting, separated by "," "/" ";" or "|".
SoundMap =
{
	-- ---- music ----
	-- The main menu's theme: the default music set.
	{ Name = "theme_main", Type = "music", Set = "menu" },
	-- A day in the shop and the world map (the map region's two themes).
	{ Name = "play", Type = "music", Set = "shop" },
	{ Name = "map_theme", Type = "music", Set = "map" },
	-- ---- sound effects ----
	-- Hovering along a row of buttons would otherwise stack their sounds.
	{ Name = "button_over", Type = "unique" },
	{ Name = "button_rollover", Type = "unique" },
	-- The award fanfare plays once however many awards arrive together.
	{ Name = "achievement", Type = "unique" },
	-- A quick second click on the cat starts its meow afresh.
	{ Name = "cat_meow", Type = "interrupt" },
	-- The settings' volume sliders play this as they move: each move restarts it.
	{ Name = "sound_test", Type = "interrupt" },
	-- ---- loops ----
	-- The heroine's footsteps, wanted by each of her walks while it lasts.
	{ Name = "steps", Type = "loop" },
}
