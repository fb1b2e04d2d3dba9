-- The particle pictures as named sprites: the particle editor's sprite brush offers these
-- (drawn by tools/artgen, particles_art.cpp).
Sprites =
{
	{ Name = "effects/default_part.png", ImageFile = "effects/default_part.png", SpriteC = 1 },
	{ Name = "effects/dot.png", ImageFile = "effects/dot.png", SpriteC = 1 },
	{ Name = "effects/smoke.png", ImageFile = "effects/smoke.png", SpriteC = 1 },
	{ Name = "effects/spark.png", ImageFile = "effects/spark.png", SpriteC = 1 },
}
