-- A particle-file entry: the embers of effects/embers.p2d fed by a continuous emitter along a
-- short band across the screen's lower middle.
Part2D =
{
	{
		Image = "effects/dot.png",
		MaxC = 50,
		Additive = 1,
		LockRect = 1,
		FuzzyBirth = { 0.06, 0.04 },
		SizeFromMin = { 0.008, 0.008 },
		SizeFromMax = { 0.012, 0.012 },
		SizeToMin = { 0.004, 0.004 },
		SizeToMax = { 0.006, 0.006 },
		Lifespan = { 0.8, 1.4 },
		MinSpeed = { -0.05, -0.05 },
		MaxSpeed = { 0.05, 0.05 },
		StretchSpeed = 0.04,
		GenRate = 0.03,
		Color =
		{
			{ 1.0, 0.9, 0.4, 1.0 },
			{ 1.0, 0.45, 0.05, 0.9 },
			{ 0.6, 0.1, 0.0, 0.0 },
		},
		Forces =
		{
			{ Type = "attractor", AttractorType = "InvLinear", Offset = { 0.0, -0.05 }, Magnitude = 0.01 },
		},
	},
}
System =
{
	SrcWidth = 1366,
	SrcHeight = 768,
}
VFXP2DEmitter =
{
	Type = "continuous",
	GenTimeLim = 0.05,
	GenMin = { -0.1, 0.0 },
	GenMax = { 0.1, 0.02 },
}
