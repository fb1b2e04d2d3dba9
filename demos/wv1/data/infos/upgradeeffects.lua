-- The effects of bought upgrades, in groups: an upgrade's GlobalEffect or LocalEffect name N
-- switches on the entries N1, N2, ... up to the first missing number. Each entry edits one
-- field (AffectsWhat) of the copies that the actors ("actors"), customer groups
-- ("customers") or prop states ("propstates") of AffectsWhere make of their table entries,
-- for the entries AffectsWho names (every one when empty). AffectsHow: "add x", "sub x",
-- "scale x" or a value that replaces the field.
UpgradeEffects = {
	-- A quicker heroine: the chef of the demo shop and the heroine of the test shop walk a
	-- quarter faster.
	{ Name = "QuickStep1", AffectsWho = "Chef, Heroine", AffectsWhere = "actors", AffectsWhat = "WalkSpeed",
	  AffectsHow = "scale 1.25" },
	-- More patient customers: the demo shop's guests wait a fifth longer, and grow annoyed
	-- one heart later. (The test shop's pairs keep their patience, so that its short day
	-- plays as it always has.)
	{ Name = "PatientGuests1", AffectsWho = "Visitor, Rushed", AffectsWhere = "customers", AffectsWhat = "WaitCycle",
	  AffectsHow = "scale 1.2" },
	{ Name = "PatientGuests2", AffectsWho = "Visitor, Rushed", AffectsWhere = "customers",
	  AffectsWhat = "LowPatienceThreshold", AffectsHow = "sub 1" },
	-- Customers served at the brass counter itself wait ten seconds longer.
	{ Name = "CounterRegulars1", AffectsWhere = "customers", AffectsWhat = "WaitCycle", AffectsHow = "add 10" },
}
