-- The items' pictures, shown on the props' item spots (written by tools/artgen).
Sprites =
{
	{ Name = "item_tea", ImageFile = "ui_img/props/item_tea.png", SpriteC = 1 },
	{ Name = "item_cake", ImageFile = "ui_img/props/item_cake.png", SpriteC = 1 },
	{ Name = "item_cake_done", ImageFile = "ui_img/props/item_cake_done.png", SpriteC = 1 },
	{ Name = "item_sponge", ImageFile = "ui_img/props/item_sponge.png", SpriteC = 1 },
	{ Name = "item_cream", ImageFile = "ui_img/props/item_cream.png", SpriteC = 1 },
	{ Name = "item_receipt", ImageFile = "ui_img/props/item_receipt.png", SpriteC = 1 },
	{ Name = "item_scone", ImageFile = "ui_img/props/item_scone.png", SpriteC = 1 },
}
