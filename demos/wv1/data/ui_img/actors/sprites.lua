-- The actors' pictures drawn outside their figures.
Sprites =
{
	{ Name = "shadow", ImageFile = "ui_img/actors/shadow.png", SpriteC = 1 },
}
