-- The background scene editor's sample tiles (drawn by tools/artgen, scene_tiles_art.cpp).
Sprites =
{
	{ Name = "bg_stone", ImageFile = "backgrounds/stone.png", SpriteC = 1, Width = 32, Height = 32 },
	{ Name = "bg_grass", ImageFile = "backgrounds/grass.png", SpriteC = 1, Width = 32, Height = 32 },
}
