-- The shop cat's patience bar (written by tools/artgen).
Sprites =
{
	{ Name = "bartimer_empty", ImageFile = "ui_img/cat/bartimer_empty.png", SpriteC = 1 },
	{ Name = "bartimer_full", ImageFile = "ui_img/cat/bartimer_full.png", SpriteC = 1 },
}
