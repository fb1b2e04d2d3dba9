-- The shop floor can be walked on; walls cannot.
Tiles =
{
	{ Name = "floor", WalkCost = 1.0, Sprite = "tiles/floor" },
	{ Name = "wall", WalkCost = 0 },
}
