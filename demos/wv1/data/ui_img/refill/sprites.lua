-- The refill shelves' stock pictures, picture n for a stock of n (written by tools/artgen).
Sprites =
{
	{ Name = "ui_refill_0", ImageFile = "ui_img/refill/ui_refill_0.png", SpriteC = 1 },
	{ Name = "ui_refill_1", ImageFile = "ui_img/refill/ui_refill_1.png", SpriteC = 1 },
	{ Name = "ui_refill_2", ImageFile = "ui_img/refill/ui_refill_2.png", SpriteC = 1 },
	{ Name = "ui_refill_3", ImageFile = "ui_img/refill/ui_refill_3.png", SpriteC = 1 },
	{ Name = "ui_refill_4", ImageFile = "ui_img/refill/ui_refill_4.png", SpriteC = 1 },
	{ Name = "ui_refill_5", ImageFile = "ui_img/refill/ui_refill_5.png", SpriteC = 1 },
	{ Name = "ui_refill_6", ImageFile = "ui_img/refill/ui_refill_6.png", SpriteC = 1 },
	{ Name = "ui_refill_7", ImageFile = "ui_img/refill/ui_refill_7.png", SpriteC = 1 },
	{ Name = "ui_refill_8", ImageFile = "ui_img/refill/ui_refill_8.png", SpriteC = 1 },
	{ Name = "ui_refill_9", ImageFile = "ui_img/refill/ui_refill_9.png", SpriteC = 1 },
}
