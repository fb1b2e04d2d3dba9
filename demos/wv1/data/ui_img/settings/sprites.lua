-- The game's settings pictures: the volume sliders' knob and the profile rows'
-- backgrounds (written by tools/artgen).
Sprites =
{
	{ Name = "slider_button", ImageFile = "ui_img/settings/slider_button.png", SpriteC = 1 },
	{ Name = "textbox_bg_02", ImageFile = "ui_img/settings/textbox_bg_02.png", SpriteC = 1 },
	{ Name = "textbox_bg_02_selected", ImageFile = "ui_img/settings/textbox_bg_02_selected.png", SpriteC = 1 },
}
