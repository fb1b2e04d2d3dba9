-- When the demo's achievements are won. Each entry awards the achievement "Name" at the
-- level in brackets (1 without) once all of its conditions hold:
--   CounterAbove  counters that must have reached the number in brackets
--   KeywordsInc   keywords that must be set ("!name": must not be set)
--   Achievement   achievements that must already be won (at this entry's level)
-- Lists are separated by ",". The game raises:
--   counter "menu_play"          +1 each time the main menu's Play button is pressed
--   counter "menu_lists"         +1 each time the Lists screen opens
--   keyword "settings_opened"    when the settings dialog opens
-- and in the shop:
--   counter "end_level_coin_total"     the coins earned, all days together
--   counter "register_used"            +1 each time a party pays at the register
--   keyword "four_in_a_row_done"       three orders or more delivered in a row
--   keyword "end_level_all_clean"      a day won with every table clean at its end
--   keyword "20_items_deleted_success" a day won after throwing away 20 items or more
--   keyword "no_idle_60_done"          the heroine kept busy for a whole minute of play
--   counter "highest_level"            the highest day open, less one, at each day's end
--   counter "upgrades_purchased"       the upgrades owned, at each day's end
--   counter "mouse_found"              the days in which the mouse was found
AchievementTriggers =
{
	{ Name = "PLAY_THREE_TIMES", CounterAbove = "menu_play[3]" },
	{ Name = "LISTS_VISITOR", CounterAbove = "menu_lists[1]" },
	{ Name = "LISTS_VISITOR[2]", CounterAbove = "menu_lists[5]" },
	{ Name = "SETTINGS_TINKERER", KeywordsInc = "settings_opened" },
	{ Name = "ALL_ROUNDER", Achievement = "PLAY_THREE_TIMES, LISTS_VISITOR, SETTINGS_TINKERER" },
	-- ---- the shop ----
	{ Name = "achieve_earn1000", CounterAbove = "end_level_coin_total[1000]" },
	{ Name = "achieve_earn10000", CounterAbove = "end_level_coin_total[10000]" },
	{ Name = "achieve_register", CounterAbove = "register_used[25]" },
	{ Name = "achieve_four_in_a_row", KeywordsInc = "four_in_a_row_done" },
	{ Name = "achieve_all_clean", KeywordsInc = "end_level_all_clean" },
	{ Name = "achieve_tidy", KeywordsInc = "20_items_deleted_success" },
	{ Name = "achieve_busy", KeywordsInc = "no_idle_60_done" },
	{ Name = "achieve_second_day", CounterAbove = "highest_level[3]" },
	{ Name = "achieve_upgrades", CounterAbove = "upgrades_purchased[3]" },
	{ Name = "achieve_mouse", CounterAbove = "mouse_found[1]" },
}
