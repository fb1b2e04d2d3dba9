-- The loading screen's pictures as named sprites, for screens that show them after loading.
Sprites =
{
	{ Name = "loading_background", ImageFile = "ui_img/loading/background.png", SpriteC = 1 },
	{ Name = "loading_wheel", ImageFile = "ui_img/loading/wheel.png", SpriteC = 1 },
	{ Name = "loading_bar_back", ImageFile = "ui_img/loading/bar_back.png", SpriteC = 1 },
	{ Name = "loading_bar_fill", ImageFile = "ui_img/loading/bar_fill.png", SpriteC = 1 },
}
