-- When the demo's achievements are won. Each entry awards the achievement "Name" at the
-- level in brackets (1 without) once all of its conditions hold:
--   CounterAbove  counters that must have reached the number in brackets
--   KeywordsInc   keywords that must be set ("!name": must not be set)
--   Achievement   achievements that must already be won (at this entry's level)
-- Lists are separated by ",". The game raises:
--   counter "menu_play"          +1 each time the main menu's Play button is pressed
--   counter "menu_lists"         +1 each time the Lists screen opens
--   keyword "settings_opened"    when the settings dialog opens
--   keyword "language_changed"   when the player switches the language
AchievementTriggers =
{
	{ Name = "PLAY_THREE_TIMES", CounterAbove = "menu_play[3]" },
	{ Name = "LISTS_VISITOR", CounterAbove = "menu_lists[1]" },
	{ Name = "LISTS_VISITOR[2]", CounterAbove = "menu_lists[5]" },
	{ Name = "SETTINGS_TINKERER", KeywordsInc = "settings_opened" },
	{ Name = "ALL_ROUNDER", Achievement = "PLAY_THREE_TIMES, LISTS_VISITOR, SETTINGS_TINKERER" },
	{ Name = "POLYGLOT", KeywordsInc = "language_changed" },
}
