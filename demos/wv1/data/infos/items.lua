-- What the demo shop hands around.
Items = {
	{ Name = "Tea", Sprite = "item_tea", ScoreValue = 10 },
	{ Name = "Cake", Sprite = "item_cake", ScoreValue = 20, AutoForm = "Sponge, Cream", FinalSprite = "item_cake_done" },
	{ Name = "Sponge", Sprite = "item_sponge" },
	{ Name = "Cream", Sprite = "item_cream" },
	{ Name = "Receipt", Sprite = "item_receipt", ScoreValue = 0 },
}
