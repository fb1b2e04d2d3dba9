-- Nothing in the demo yet.
LogicScript = {
}
