-- The demo's music segments: one row per piece of music.
-- The theme is made by tools/sfxgen/make_sounds.sh: 8 s that loop seamlessly.
AudioSegments =
{
	{ Name = "theme_main", File = "music/theme_main.ogg", Order = 0, Row = 0, Bias = 1.0 },
	-- ---- level music ----
	-- The music of a day in the shop (the map region's IngameMusicTheme): 8 s that loop
	-- seamlessly, made by the same script.
	{ Name = "play", File = "music/play.ogg", Order = 0, Row = 1, Bias = 1.0 },
	-- ---- world map ----
	-- The map region's MapMusicTheme: 8 s that loop seamlessly, made by the same script.
	{ Name = "map_theme", File = "music/map_theme.ogg", Order = 0, Row = 2, Bias = 1.0 },
}
