-- A particle cutscene: a golden shower of sparks that sweeps from the left of the screen to
-- the right over four seconds, with a soft glow of dots around the screen's centre.
ParticleCutscene =
{
	Settings =
	{
		Looping = 1,
		NativeWidth = 1366,
		NativeHeight = 768,
	},
	Particles =
	{
		{
			Name = "sparks",
			MaxC = 150,
			Lifespan = { 0.6, 1.2 },
			UniformSize = 0,
			SquareSize = 1,
			IsAdditive = 1,
			Rotating = 1,
			Timeline =
			{
				{ Name = "Pos", Type = 1, Values = {
					{ Frame = 0, Value = { -0.3, 0.0 }, Easing = "quad[inout]" },
					{ Frame = 120, Value = { 0.3, 0.0 } } } },
				{ Name = "Texture", Type = 6, Default = "", Values = { { Frame = 0, Value = "effects/spark.png" } } },
				{ Name = "Size", Type = 1, Values = { { Frame = 0, Value = { 0.03, 0.02 } } } },
				{ Name = "ColorStart", Type = 3, Values = { { Frame = 0, Value = { 1.0, 0.95, 0.6, 1.0 } } } },
				{ Name = "ColorMid", Type = 3, Values = { { Frame = 0, Value = { 1.0, 0.7, 0.2, 0.8 } } } },
				{ Name = "ColorEnd", Type = 3, Values = { { Frame = 0, Value = { 0.8, 0.2, 0.0, 0.0 } } } },
				{ Name = "PartSize", Type = 1, Values = { { Frame = 0, Value = { 1.0, 0.3 } } } },
				{ Name = "Gravity", Type = 1, Values = { { Frame = 0, Value = { 0.0, 0.4 } } } },
				{ Name = "Direction", Type = 0, Values = { { Frame = 0, Value = 0 } } },
				{ Name = "InitialForce", Type = 0, Values = { { Frame = 0, Value = 0.35 } } },
				{ Name = "DirRandom", Type = 0, Values = { { Frame = 0, Value = 35 } } },
			},
			Source = { Type = "sphere" },
		},
		{
			Name = "glow",
			MaxC = 40,
			Lifespan = { 1.0, 2.0 },
			UniformSize = 0,
			SquareSize = 0,
			IsAdditive = 1,
			Rotating = 0,
			Timeline =
			{
				{ Name = "Pos", Type = 1, Values = { { Frame = 0, Value = { 0.0, 0.0 } } } },
				{ Name = "Texture", Type = 6, Default = "", Values = { { Frame = 0, Value = "effects/dot.png" } } },
				{ Name = "Size", Type = 1, Values = { { Frame = 0, Value = { 0.12, 0.08 } } } },
				{ Name = "ColorStart", Type = 3, Values = { { Frame = 0, Value = { 1.0, 0.9, 0.5, 0.0 } } } },
				{ Name = "ColorMid", Type = 3, Values = { { Frame = 0, Value = { 1.0, 0.9, 0.5, 0.5 } } } },
				{ Name = "ColorEnd", Type = 3, Values = { { Frame = 0, Value = { 1.0, 0.9, 0.5, 0.0 } } } },
				{ Name = "PartSize", Type = 1, Values = { { Frame = 0, Value = { 2.0, 3.0 } } } },
				{ Name = "InitialForce", Type = 0, Values = { { Frame = 0, Value = 0.02 } } },
				{ Name = "DirRandom", Type = 0, Values = { { Frame = 0, Value = 180 } } },
			},
			Source = { Type = "burst_sphere" },
		},
	},
}
