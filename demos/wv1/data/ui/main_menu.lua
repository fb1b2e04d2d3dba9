-- The main menu's background scene, drawn behind the menu's panel (ui/main_menu.ui): a sky
-- and a meadow as a grid of two by two tiles, clouds drifting across the top, the sun
-- glowing, a balloon bobbing, a stream flowing along the bottom, smoke rising from a fire,
-- a figure waving and a banner on its pole flapping in gusts of wind (a click on it sends a
-- strong gust through it), and a light shower of rain over all of it, each drop splashing
-- where it lands on the meadow.
-- Units: fractions of the screen's width and height; "Dir" per kind: screen units per
-- second for the clouds, the bobbing reach (x 0.1) for the balloon, texture widths per
-- second (x 2) for the stream. Every element lies below the board (Sort under 0), so all
-- of the scene is drawn before the panel. The pictures come from the picture generator
-- (ui/main_menu/scene/, effects/drop*.png), the banner from effects/banner.sbd, the figure
-- from anim/waver.sbp.

BGScene =
{
	Info =
	{
		Width = 2,
		Height = 2,
		TileSize = { 0.5, 0.5 },
	},

	-- Row by row: the sky above, the meadow below.
	BackgroundTiles =
	{
		{ Img = "ui/main_menu/scene/sky.png" },
		{ Img = "ui/main_menu/scene/sky.png" },
		{ Img = "ui/main_menu/scene/meadow.png" },
		{ Img = "ui/main_menu/scene/meadow.png" },
	},

	Background =
	{
		-- The sun, glowing, behind the clouds; kept above the title's band.
		{
			Type = "glowdecal",
			SpriteImg = "ui/main_menu/scene/sun.png",
			Size = { 0.09, 0.16 },
			Pos = { 0.87, 0.015 },
			Sort = -6,
		},
		-- Clouds drifting right at their own speeds; each comes back in at the left edge.
		{
			Type = "pandecal",
			SpriteImg = "ui/main_menu/scene/cloud.png",
			Size = { 0.11, 0.1 },
			Pos = { 0.1, 0.03 },
			Dir = { 0.018, 0 },
			Sort = -5,
		},
		{
			Type = "pandecal",
			SpriteImg = "ui/main_menu/scene/cloud.png",
			Size = { 0.08, 0.075 },
			Pos = { 0.45, 0.08 },
			Dir = { 0.012, 0 },
			Sort = -5,
		},
		{
			Type = "pandecal",
			SpriteImg = "ui/main_menu/scene/cloud.png",
			Size = { 0.13, 0.12 },
			Pos = { 0.7, 0.02 },
			Dir = { 0.024, 0 },
			Sort = -5,
		},
		-- The balloon, bobbing 0.03 up and down.
		{
			Type = "bobdecal",
			SpriteImg = "ui/main_menu/scene/balloon.png",
			Size = { 0.04, 0.14 },
			Pos = { 0.22, 0.3 },
			Dir = { 0, 0.3 },
			Sort = -4,
		},
		-- The stream across the bottom of the meadow, from edge to edge, its water flowing
		-- right (its picture holds waves enough for the whole width, so they keep their spacing).
		{
			Type = "uvdecal",
			SpriteImg = "ui/main_menu/scene/stream.png",
			Size = { 1, 0.05 },
			Pos = { 0, 0.9 },
			Dir = { 0.015, 0 },
			Sort = -4,
		},
		-- Smoke from the figure's fire, already rising on the menu's first frame.
		{
			Type = "partsys",
			PartSys = "effects/smoke.p2d",
			StartTime = 3,
			Size = { 0.02, 0.01 },
			Pos = { 0.7, 0.84 },
			Sort = -3,
		},
		-- The waving figure, its feet at its box's centre (about (0.68, 0.87)).
		{
			Type = "biped",
			Biped = "waver",
			Pos = { 0.655, 0.79 },
			Sort = -3,
		},
		-- The banner's pole, then the banner nailed along its left edge just beside it. The
		-- banner keeps its picture's size in pixels, so on a small screen it reaches further
		-- right and down: it hangs right of the menu and high enough to keep clear of the
		-- sound controls' row and the corner buttons. On a screen too narrow for it (800
		-- wide) it is drawn smaller, so that its flapping end stays clear of the right edge.
		{
			Type = "decal",
			SpriteImg = "ui/main_menu/scene/pole.png",
			Size = { 0.012, 0.45 },
			Pos = { 0.721, 0.27 },
			Sort = -3.5,
		},
		{
			Type = "softbody",
			Softbody = "effects/banner.sbd",
			Pos = { 0.73, 0.3 },
			MaxWidth = 0.24,
			Sort = -3,
		},
		-- The shower: a drop every 0.05 s from a band across the top, each falling about
		-- 0.85 of the screen and splashing for a second where it lands; in front of the rest
		-- of the scene.
		{
			Type = "VFXDrop",
			VFXName = "Shower",
			DropSprite = "effects/drop.png",
			SplashSprite = "effects/drop_splash.png",
			From = { 0.5, -0.05 },
			To = { 0.5, 0.8 },
			Acceleration = 2.5,
			Frequency = 0.05,
			WiggleZone = { 0.5, 0.04 },
			Sort = -2,
		},
	},
}
