-- The demo's music segments: one row per piece of music.
-- The theme is made by tools/sfxgen/make_sounds.sh: 8 s that loop seamlessly.
AudioSegments =
{
	{ Name = "theme_main", File = "sounds/theme_main.ogg", Order = 0, Row = 0, Bias = 1.0 },
}
