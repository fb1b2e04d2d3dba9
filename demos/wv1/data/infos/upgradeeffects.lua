-- Nothing in the demo yet.
UpgradeEffects = {
}
