-- The ad panel's close button (written by tools/artgen).
Sprites =
{
	{ Name = "btn_x_off", ImageFile = "ui_img/ads/btn_x_off.png", SpriteC = 1 },
	{ Name = "btn_x_on", ImageFile = "ui_img/ads/btn_x_on.png", SpriteC = 1 },
	{ Name = "btn_x_click", ImageFile = "ui_img/ads/btn_x_click.png", SpriteC = 1 },
}
