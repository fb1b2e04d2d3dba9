-- The level backgrounds the level editor's background brush (key B) offers: a chosen one
-- becomes the level file's BG entry when the level is saved. Then the background scene
-- editor's sample tiles (drawn by tools/artgen, scene_tiles_art.cpp).
Sprites =
{
	{ Name = "bg_demo_shop", ImageFile = "ui_img/level/demo_01_bg.png", SpriteC = 1 },
	{ Name = "bg_stone", ImageFile = "backgrounds/stone.png", SpriteC = 1, Width = 32, Height = 32 },
	{ Name = "bg_grass", ImageFile = "backgrounds/grass.png", SpriteC = 1, Width = 32, Height = 32 },
}
