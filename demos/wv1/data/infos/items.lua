-- What the shop sells.
Items =
{
	{ Name = "scarf", Sprite = "items/scarf", ScoreValue = 10 },
}
