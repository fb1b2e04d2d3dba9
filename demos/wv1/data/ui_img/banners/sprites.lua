-- The banners of a day (written by tools/artgen): eight frames of 512 x 128 stacked in one
-- sheet, shown at four frames a second (two seconds) by the SPRITE effects that name them:
-- the shop opens, and the day's clock runs out.
Sprites =
{
	{ Name = "popup_levelstart", ImageFile = "ui_img/banners/popup_levelstart.png", SpriteC = 8, GridU = 1, GridV = 8, FrameTime = 4 },
	{ Name = "popup_levelend", ImageFile = "ui_img/banners/popup_levelend.png", SpriteC = 8, GridU = 1, GridV = 8, FrameTime = 4 },
}
