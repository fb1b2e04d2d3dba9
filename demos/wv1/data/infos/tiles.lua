-- The demo shop's tile kinds. WalkCost is what stepping onto a tile costs the path finder;
-- 0 closes the tile to walking (walls). A tile of a kind the table lacks, such as the plain
-- floor a level file leaves unnamed, costs 1.
Tiles = {
	{ Name = "Floor", WalkCost = 1 },
	{ Name = "Wall", WalkCost = 0 },
}
