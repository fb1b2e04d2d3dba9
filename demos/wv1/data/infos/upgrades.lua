-- No upgrades in the demo.
Upgrades = {}
