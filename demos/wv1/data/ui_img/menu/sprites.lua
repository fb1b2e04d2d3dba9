-- The main menu's empty profile slot (written by tools/artgen).
Sprites =
{
	{ Name = "profile_off", ImageFile = "ui_img/menu/profile_off.png", SpriteC = 1 },
}
