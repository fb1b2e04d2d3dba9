-- Nothing in the demo yet.
AchievementDisplay = {
}
