-- The shop's menu spots. Each entry is one spot, a Slot number that two entries of
-- infos/props.lua share: before a day at a stage whose Index lies in
-- AvailableFromIndex..AvailableUntilIndex the player chooses which of the two stands there
-- (a gift box marks the spot until then), and orders for the other's item ask for the chosen
-- one's instead.
PropMenu = {
	-- Cake from the cake stand, or scones from the basket.
	{ Name = "menu_sweets", Slot = 1, AvailableFromIndex = 0, AvailableUntilIndex = 2 },
}
