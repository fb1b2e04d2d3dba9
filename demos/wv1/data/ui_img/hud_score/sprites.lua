-- The HUD's clock and score-bar pictures (written by tools/artgen).
Sprites =
{
	{ Name = "timer_empty", ImageFile = "ui_img/hud_score/timer_empty.png", SpriteC = 1 },
	{ Name = "timer_full", ImageFile = "ui_img/hud_score/timer_full.png", SpriteC = 1 },
	{ Name = "timer_hand", ImageFile = "ui_img/hud_score/timer_hand.png", SpriteC = 1 },
	{ Name = "progress_bar_full_gold", ImageFile = "ui_img/hud_score/progress_bar_full_gold.png", SpriteC = 1 },
	{ Name = "progress_bar_horz_full_gold", ImageFile = "ui_img/hud_score/progress_bar_horz_full_gold.png", SpriteC = 1 },
}
