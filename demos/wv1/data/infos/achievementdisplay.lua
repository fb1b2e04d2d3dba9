-- No achievement display entries for the framework in the demo.
AchievementDisplay = {}
