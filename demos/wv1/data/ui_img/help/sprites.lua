-- The help overlay's pictures (written by tools/artgen): the marker on each object of the
-- shop that has a help page.
Sprites =
{
	{ Name = "ui_help", ImageFile = "ui_img/help/ui_help.png", SpriteC = 1 },
}
