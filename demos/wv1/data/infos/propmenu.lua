-- Nothing in the demo yet.
PropMenu = {
}
