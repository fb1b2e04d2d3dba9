-- The mini timers' pictures (written by tools/artgen): the filling dial and the dial in
-- thirds, each with its hand.
Sprites =
{
	{ Name = "minitimer_empty", ImageFile = "ui_img/minitimer/minitimer_empty.png", SpriteC = 1 },
	{ Name = "minitimer_full", ImageFile = "ui_img/minitimer/minitimer_full.png", SpriteC = 1 },
	{ Name = "minitimer_hand", ImageFile = "ui_img/minitimer/minitimer_hand.png", SpriteC = 1 },
	{ Name = "timer2_empty", ImageFile = "ui_img/minitimer/timer2_empty.png", SpriteC = 1 },
	{ Name = "timer2_hand", ImageFile = "ui_img/minitimer/timer2_hand.png", SpriteC = 1 },
}
