-- A cutscene character: a visitor who walks in, answers the shopkeeper and leaves, layered
-- from legs, body, head and mouth pictures (drawn by tools/artgen). Positions are pixels of
-- an 800 x 600 canvas, from the element's top left. Without a "Talk" set, talking makes the
-- mouth of "chat" follow the voice-over.
System = { Width = 800, Height = 600 }

Character =
{
	AnimSets = { "Idle" },
	Idle = { "stand" },
	Animations = { "stand", "walk", "chat" },
}

stand =
{
	Layers =
	{
		{ ElementID = "legs", Offset = { 0, 168 }, Frames = "character/visitor_legs2.png" },
		{ ElementID = "body", Offset = { 0, 48 }, Frames = "character/visitor_body.png" },
		{ ElementID = "head", Frames = "character/visitor_head.png" },
		{ ElementID = "mouth", Offset = { 16, 40 }, Frames = "character/mouth1.png" },
	},
}

-- Steps every fifth of a second for as long as the walk lasts.
walk =
{
	Layers =
	{
		{
			ElementID = "legs", Offset = { 0, 168 },
			Frames =
			{
				{ Anim = "character/visitor_legs1.png", Duration = 0.2 },
				{ Anim = "character/visitor_legs2.png", Duration = 0.2 },
			},
		},
		{ ElementID = "body", Offset = { 0, 48 }, Frames = { { Anim = "character/visitor_body.png", Duration = 0.4 } } },
		{ ElementID = "head", Frames = { { Anim = "character/visitor_head.png", Duration = 0.4 } } },
		{ ElementID = "mouth", Offset = { 16, 40 }, Frames = { { Anim = "character/mouth1.png", Duration = 0.4 } } },
	},
}

chat =
{
	Layers =
	{
		{ ElementID = "legs", Offset = { 0, 168 }, Frames = { { Anim = "character/visitor_legs2.png", Duration = 1.5 } } },
		{ ElementID = "body", Offset = { 0, 48 }, Frames = { { Anim = "character/visitor_body.png", Duration = 1.5 } } },
		{ ElementID = "head", Frames = { { Anim = "character/visitor_head.png", Duration = 1.5 } } },
		{
			ElementID = "mouth", Offset = { 16, 40 }, LipSync = true,
			Frames = { "character/mouth1.png", "character/mouth2.png", "character/mouth3.png", "character/mouth4.png" },
		},
	},
}
