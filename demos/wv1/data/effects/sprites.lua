-- The effect pictures the editors offer by name (the flakes are drawn by tools/artgen,
-- vfx_snow_art.cpp): a new snow layer shows spr_snow_001.
Sprites =
{
	{ Name = "spr_snow_001", ImageFile = "vfx/snow_soft.png", SpriteC = 1 },
	{ Name = "spr_snow_002", ImageFile = "vfx/snow_flake.png", SpriteC = 1 },
	{ Name = "spr_snow_003", ImageFile = "vfx/snow_crystal.png", SpriteC = 1 },
}
