-- The progress bar of the props that change state step by step (written by tools/artgen).
Sprites =
{
	{ Name = "psc_progress_empty", ImageFile = "ui_img/logic_props/psc_progress_empty.png", SpriteC = 1 },
	{ Name = "psc_progress_full", ImageFile = "ui_img/logic_props/psc_progress_full.png", SpriteC = 1 },
}
