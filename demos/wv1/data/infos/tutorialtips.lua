-- No tutorial tips in the demo.
TutorialTips = {}
