-- The level backgrounds the level editor's background brush (key B) offers: each entry a
-- picture that can stand behind a level's tile grid. A chosen one becomes the level file's
-- BG entry when the level is saved.
Sprites =
{
	{ Name = "bg_demo_shop", ImageFile = "ui_img/level/demo_01_bg.png", SpriteC = 1 },
}
