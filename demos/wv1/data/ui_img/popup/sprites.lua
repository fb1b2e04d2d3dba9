-- The level boxes' named pictures (written by tools/artgen): the replay box's trophy for the
-- difficulty a day was played at (easy, normal, hard).
Sprites =
{
	{ Name = "ui_trophy_bronze", ImageFile = "ui_img/popup/trophy_bronze.png", SpriteC = 1 },
	{ Name = "ui_trophy_silver", ImageFile = "ui_img/popup/trophy_silver.png", SpriteC = 1 },
	{ Name = "ui_trophy_gold", ImageFile = "ui_img/popup/trophy_gold.png", SpriteC = 1 },
}
