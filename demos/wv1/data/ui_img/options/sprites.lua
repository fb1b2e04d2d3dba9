-- The language dialog's flags as named sprites (drawn by tools/artgen, options_art.cpp):
-- the dialog shows "flag_" followed by the language's name beside each language.
Sprites =
{
	{ Name = "flag_english", ImageFile = "ui_img/options/flag_english.png", SpriteC = 1 },
	{ Name = "flag_french", ImageFile = "ui_img/options/flag_french.png", SpriteC = 1 },
}
