-- The mini timers' pictures (written by tools/artgen): the filling dial and the dial in
-- thirds, each with its hand, padded to power-of-two sides (ClipX and ClipY cut the pad off).
Sprites =
{
	{ Name = "minitimer_empty", ImageFile = "ui_img/minitimer/minitimer_empty.png", SpriteC = 1, ClipX = 24, ClipY = 24 },
	{ Name = "minitimer_full", ImageFile = "ui_img/minitimer/minitimer_full.png", SpriteC = 1, ClipX = 24, ClipY = 24 },
	{ Name = "minitimer_hand", ImageFile = "ui_img/minitimer/minitimer_hand.png", SpriteC = 1, ClipX = 24, ClipY = 24 },
	{ Name = "timer2_empty", ImageFile = "ui_img/minitimer/timer2_empty.png", SpriteC = 1, ClipX = 16, ClipY = 16 },
	{ Name = "timer2_hand", ImageFile = "ui_img/minitimer/timer2_hand.png", SpriteC = 1, ClipX = 16, ClipY = 16 },
}
