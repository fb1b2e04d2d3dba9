-- Nothing in the demo yet.
Decos = {
}
