-- Nothing in the demo yet.
Tiles = {
}
