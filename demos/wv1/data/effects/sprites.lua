-- The effect pictures the editors offer by name: a new snow layer shows spr_snow_001 (the
-- flakes are drawn by tools/artgen, vfx_snow_art.cpp); the particle editor's sprite brush
-- offers the particle pictures (particles_art.cpp).
Sprites =
{
	{ Name = "spr_snow_001", ImageFile = "vfx/snow_soft.png", SpriteC = 1 },
	{ Name = "spr_snow_002", ImageFile = "vfx/snow_flake.png", SpriteC = 1 },
	{ Name = "spr_snow_003", ImageFile = "vfx/snow_crystal.png", SpriteC = 1 },
	{ Name = "effects/default_part.png", ImageFile = "effects/default_part.png", SpriteC = 1 },
	{ Name = "effects/dot.png", ImageFile = "effects/dot.png", SpriteC = 1 },
	{ Name = "effects/smoke.png", ImageFile = "effects/smoke.png", SpriteC = 1 },
	{ Name = "effects/spark.png", ImageFile = "effects/spark.png", SpriteC = 1 },
}
