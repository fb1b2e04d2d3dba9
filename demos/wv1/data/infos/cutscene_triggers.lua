-- Which cutscene plays at which moment of which stage: the first "Logic" item is the moment
-- ("LevelStart", "EndUpgradeMode", "EndPropMenuMode", "LevelEnd", "Epilogue"), and
-- "TriggerCutscene" the first section of infos/cutscenes.lua that plays.
CutsceneTriggers = {
	{ Name = "demo_day_opening", Level = "demo_01", Logic = "LevelStart", TriggerCutscene = "opening" },
	-- A new player's first day opens with the same scene.
	{ Name = "first_day_opening", Level = "STAGE_1", Logic = "LevelStart", TriggerCutscene = "opening" },
}
