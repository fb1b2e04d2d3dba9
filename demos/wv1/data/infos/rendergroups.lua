-- Nothing in the demo yet.
RenderGroups = {
}
