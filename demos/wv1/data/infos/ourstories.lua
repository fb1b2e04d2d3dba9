-- Nothing in the demo yet.
OurStories = {
}
