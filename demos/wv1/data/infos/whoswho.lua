-- Nothing in the demo yet.
Whoswho = {
}
