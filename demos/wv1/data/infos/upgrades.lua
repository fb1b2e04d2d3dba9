-- Nothing in the demo yet.
Upgrades = {
}
