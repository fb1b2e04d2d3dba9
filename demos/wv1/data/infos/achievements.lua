-- The demo's achievements. Each entry:
--   Name      the achievement's name (letter case ignored), used by the triggers
--   Levels    how many levels it has (1 when left out)
--   Header    text key of its title, Body text key of its description; from level 2 on,
--             "_<level>" is added to both keys
--   Icon      a medal sprite (ui_img/achievements/sprites.lua): either a plain name, or a
--             base with two endings in brackets, "base[locked|won]": the first ending is
--             shown while it is not won, the second once it is (after "_<level>" from
--             level 2 on)
--   Sound     the sound bank effect played with its pop-up
--   Priority  of two pop-ups waiting at once, the higher shows first
--   Hidden    not listed until won
-- The conditions are in infos/achievementtriggers.lua.
Achievements =
{
	{
		Name = "PLAY_THREE_TIMES",
		Header = "ACH_PLAY_THREE_TIMES_HEADER",
		Body = "ACH_PLAY_THREE_TIMES_BODY",
		Icon = "ach_play[_locked|_unlocked]",
		Sound = "achievement",
		Priority = 2,
	},
	{
		Name = "LISTS_VISITOR",
		Levels = 2,
		Header = "ACH_LISTS_VISITOR_HEADER",
		Body = "ACH_LISTS_VISITOR_BODY",
		Icon = "ach_lists[_locked|_unlocked]",
		Sound = "achievement",
		Priority = 2,
	},
	{
		Name = "SETTINGS_TINKERER",
		Header = "ACH_SETTINGS_TINKERER_HEADER",
		Body = "ACH_SETTINGS_TINKERER_BODY",
		Icon = "ach_settings",
		Sound = "achievement",
		Priority = 2,
	},
	{
		Name = "ALL_ROUNDER",
		Header = "ACH_ALL_ROUNDER_HEADER",
		Body = "ACH_ALL_ROUNDER_BODY",
		Icon = "ach_star[_locked|_unlocked]",
		Sound = "achievement",
		-- Won together with the award that completes it: its pop-up comes second.
		Priority = 1,
	},
	{
		Name = "POLYGLOT",
		Header = "ACH_POLYGLOT_HEADER",
		Body = "ACH_POLYGLOT_BODY",
		Icon = "ach_globe",
		Sound = "achievement",
		Priority = 2,
		Hidden = true,
	},
}
