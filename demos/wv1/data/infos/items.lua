-- What the demo shop hands around.
Items = {
	{ Name = "Tea", Sprite = "item_tea", ScoreValue = 10 },
	-- No prop of the shop makes a sponge or cream, so a cake's hint points the way it is made
	-- here: the till opened at the cashier stocks the shelf, the shelf gives the cake, the table
	-- takes it.
	{ Name = "Cake", Sprite = "item_cake", ScoreValue = 20, SequenceHelper = "Cashier, Shelf, table",
	  FinalSprite = "item_cake_done" },
	{ Name = "Sponge", Sprite = "item_sponge" },
	{ Name = "Cream", Sprite = "item_cream" },
	{ Name = "Receipt", Sprite = "item_receipt", ScoreValue = 0 },
	-- ---- the shop before the day ----
	-- The scone of the menu spot's basket, the other choice to the cake.
	{ Name = "Scone", Sprite = "item_scone", ScoreValue = 20 },
}
