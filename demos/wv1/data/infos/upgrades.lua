-- The upgrades the shop offers before a day. An upgrade is on sale at the stages whose Index
-- lies in AvailableFromIndex..AvailableUntilIndex, costs Cost (the money one star of a day
-- pays, infos/constants.lua CASH_REWARD_1STAR) and is bought once. ReplaceProp lists
-- old[new] kinds: every prop of the old kind becomes the new kind (infos/props.lua); the
-- shop tags those props. Item name and UpgradeDesc are string keys, UpgradeImage a sprite of
-- ui_img/shop/sprites.lua. GlobalEffect names the effect groups of infos/upgradeeffects.lua
-- switched on for the whole day once bought; LocalEffect the group that reaches the customers
-- served at the upgraded prop (in these stages customers are served at the tables).
Upgrades = {
	-- The brass counter: tea brews in 1.5 s instead of 2.5; Mabel steps quicker behind it and
	-- the tea's scent keeps the guests patient longer.
	{ Name = "upgrade_counter", AvailableFromIndex = 0, AvailableUntilIndex = 2, Cost = 100,
	  UpgradeDesc = "upgrade_counter_desc", UpgradeImage = "upgrade_counter_img",
	  ReplaceProp = "Counter[CounterDeluxe]",
	  LocalEffect = "CounterRegulars", GlobalEffect = "QuickStep, PatientGuests" },
}
