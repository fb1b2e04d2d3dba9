-- A cutscene character: the shopkeeper behind the counter, layered from body, head and mouth
-- pictures (drawn by tools/artgen). Positions are pixels of an 800 x 600 canvas, from the
-- element's top left; the mouth of "talk" follows the voice-over.
System = { Width = 800, Height = 600 }

Character =
{
	Pos = { 0, 0 },
	AnimSets = { "Idle", "Talk" },
	Idle = { "stand" },
	Talk = { "talk" },
	Animations = { "stand", "wave", "talk" },
}

stand =
{
	Layers =
	{
		{ ElementID = "body", Offset = { 0, 48 }, Frames = "character/baker_body.png" },
		{ ElementID = "head", Frames = "character/baker_head.png" },
		{ ElementID = "mouth", Offset = { 16, 40 }, Frames = "character/mouth1.png" },
	},
}

-- The forearm waves twice and stays down; then the baker stands again.
wave =
{
	NextAnim = "stand",
	Layers =
	{
		{ ElementID = "body", Offset = { 0, 48 }, Frames = { { Anim = "character/baker_body.png", Duration = 1.0 } } },
		{ ElementID = "head", Frames = { { Anim = "character/baker_head.png", Duration = 1.0 } } },
		{ ElementID = "mouth", Offset = { 16, 40 }, Frames = { { Anim = "character/mouth1.png", Duration = 1.0 } } },
		{
			ElementID = "arm", Offset = { 41, 30 }, WrapAnim = false,
			Frames =
			{
				{ Anim = "character/baker_arm1.png", Duration = 0.25 },
				{ Anim = "character/baker_arm2.png", Duration = 0.25 },
				{ Anim = "character/baker_arm1.png", Duration = 0.25 },
				{ Anim = "character/baker_arm2.png", Duration = 0.25 },
			},
		},
	},
}

talk =
{
	Layers =
	{
		{ ElementID = "body", Offset = { 0, 48 }, Frames = { { Anim = "character/baker_body.png", Duration = 1.5 } } },
		{ ElementID = "head", Frames = { { Anim = "character/baker_head.png", Duration = 1.5 } } },
		{
			ElementID = "mouth", Offset = { 16, 40 }, LipSync = true,
			Frames = { "character/mouth1.png", "character/mouth2.png", "character/mouth3.png", "character/mouth4.png" },
		},
	},
}
