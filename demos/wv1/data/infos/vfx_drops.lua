-- The drop presets of the scene editor's drop brush (key 7 in the scene editor). Each entry
-- is a drop effect: the pictures of a falling drop and of its splash, optional particle
-- files, the line the drops fall along ("From" to "To", fractions of the screen; the brush
-- places it anew), "Acceleration" (screen units per second squared), "Frequency" (seconds
-- between drops), "RandomDelay" (the most seconds added after a drop) and "WiggleZone" (half
-- the size of the box each drop starts in). The pictures come from the picture generator.
VFXDropCollection =
{
	-- Rain over a wide band, a drop every 0.06 s.
	{
		VFXName = "Rain",
		DropSprite = "effects/drop.png",
		SplashSprite = "effects/drop_splash.png",
		From = { 0.5, 0 },
		To = { 0.5, 0.8 },
		Acceleration = 2,
		Frequency = 0.06,
		WiggleZone = { 0.2, 0.02 },
	},
	-- A slow drip from one spot, one drop every 1.5 to 2.5 s.
	{
		VFXName = "Drip",
		DropSprite = "effects/drop.png",
		SplashSprite = "effects/drop_splash.png",
		From = { 0.5, 0.2 },
		To = { 0.5, 0.5 },
		Acceleration = 1.5,
		Frequency = 1.5,
		RandomDelay = 1,
	},
}
