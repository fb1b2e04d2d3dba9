-- The customers' pictures (written by tools/artgen): the payment sprites shown in the payment
-- bubble (more coins for more hearts left), a heart, the emote of a customer leaving
-- unserved and the emote of a customer calling for help.
Sprites =
{
	{ Name = "payment1", ImageFile = "ui_img/customers/payment1.png", SpriteC = 1 },
	{ Name = "payment2", ImageFile = "ui_img/customers/payment2.png", SpriteC = 1 },
	{ Name = "payment3", ImageFile = "ui_img/customers/payment3.png", SpriteC = 1 },
	{ Name = "payment4", ImageFile = "ui_img/customers/payment4.png", SpriteC = 1 },
	{ Name = "heart", ImageFile = "ui_img/customers/heart.png", SpriteC = 1 },
	{ Name = "emote_angry", ImageFile = "ui_img/customers/emote_angry.png", SpriteC = 1 },
	{ Name = "emote_prompt", ImageFile = "ui_img/customers/emote_prompt.png", SpriteC = 1 },
}
