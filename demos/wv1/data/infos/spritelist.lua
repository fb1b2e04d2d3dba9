-- The assets the loading screen loads, one a frame, before the main menu. Every table is
-- optional; see the engine's asset-list reader for the whole set (Skins, SpriteBin, Scripts,
-- Particles, Masks, SoftbodyCache, Bipeds).
Config =
{
	-- true: every "<folder>/sprites.lua" of the data folder is loaded too.
	FindSprites = false,
}

-- Sprite-set files, in load order.
Sprites =
{
	"ui_img/loading/sprites.lua",
	"ui_img/options/sprites.lua",
	"ui_img/achievements/sprites.lua",
	"ui_img/actors/sprites.lua",
	"ui_img/props/sprites.lua",
}

-- The figures' animation pack (vanim/mega.p2k): loaded, or built from vanim/*.va1 when it is
-- missing, during the loading screen.
Bipeds =
{
	LoadMegaPak = true,
}
