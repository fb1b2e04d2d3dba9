-- No upgrade effects in the demo.
UpgradeEffects = {}
