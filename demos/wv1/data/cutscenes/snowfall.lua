-- A snow layer: three depths of flakes drifting left in a light, gusting wind.
SnowVFX =
{
	Speed = 0.6,
	PreInit = 1,
	WindDir = { -0.12, 0.02 },
	WindRand = 0.2,
	WindBaseForce = 0.06,
	Layers =
	{
		{ Max = 120, Texture = "vfx/snow_soft.png", Distance = { 0.3, 0.5 } },
		{ Max = 80, Texture = "vfx/snow_flake.png", Distance = { 0.5, 0.8 } },
		{ Max = 30, Texture = "vfx/snow_crystal.png", Distance = { 0.8, 1.0 } },
	},
}
