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
	-- ---- the shop's achievements ----
	-- Won by the game's play (counters and keywords: infos/achievementtriggers.lua). The
	-- two earnings achievements show their full progress once won.
	{
		Name = "achieve_earn1000",
		Header = "achieve_earn1000_header",
		Body = "achieve_earn1000_body",
		Icon = "ach_play[_locked|_unlocked]",
		Sound = "achievement",
		Priority = 2,
	},
	{
		Name = "achieve_earn10000",
		Header = "achieve_earn10000_header",
		Body = "achieve_earn10000_body",
		Icon = "ach_star[_locked|_unlocked]",
		Sound = "achievement",
		Priority = 2,
	},
	{
		Name = "achieve_register",
		Header = "achieve_register_header",
		Body = "achieve_register_body",
		Icon = "ach_lists[_locked|_unlocked]",
		Sound = "achievement",
		Priority = 2,
	},
	{
		Name = "achieve_four_in_a_row",
		Header = "achieve_four_in_a_row_header",
		Body = "achieve_four_in_a_row_body",
		Icon = "ach_settings",
		Sound = "achievement",
		Priority = 2,
	},
	{
		Name = "achieve_all_clean",
		Header = "achieve_all_clean_header",
		Body = "achieve_all_clean_body",
		Icon = "ach_globe",
		Sound = "achievement",
		Priority = 2,
	},
	{
		Name = "achieve_tidy",
		Header = "achieve_tidy_header",
		Body = "achieve_tidy_body",
		Icon = "ach_settings",
		Sound = "achievement",
		Priority = 2,
	},
	{
		Name = "achieve_busy",
		Header = "achieve_busy_header",
		Body = "achieve_busy_body",
		Icon = "ach_play[_locked|_unlocked]",
		Sound = "achievement",
		Priority = 2,
	},
	{
		Name = "achieve_second_day",
		Header = "achieve_second_day_header",
		Body = "achieve_second_day_body",
		Icon = "ach_lists[_locked|_unlocked]",
		Sound = "achievement",
		Priority = 2,
	},
	{
		Name = "achieve_upgrades",
		Header = "achieve_upgrades_header",
		Body = "achieve_upgrades_body",
		Icon = "ach_star[_locked|_unlocked]",
		Sound = "achievement",
		Priority = 2,
	},
	{
		Name = "achieve_mouse",
		Header = "achieve_mouse_header",
		Body = "achieve_mouse_body",
		Icon = "ach_globe",
		Sound = "achievement",
		Priority = 2,
	},
}
