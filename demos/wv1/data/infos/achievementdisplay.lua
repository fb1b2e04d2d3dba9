-- The trophy room's shelves (wvh::WVHAchievementState): for each achievement of
-- infos/achievements.lua the layer of level/achievement_scene.lua that shows it earned and the
-- one that shows it not yet earned. The room shows one of the two; a click on either opens
-- the achievement's board.
AchievementDisplay = {
	{ Name = "PLAY_THREE_TIMES", SpriteLayerComplete = "trophy_play_three_times_won", SpriteLayerIncomplete = "trophy_play_three_times_locked" },
	{ Name = "LISTS_VISITOR", SpriteLayerComplete = "trophy_lists_visitor_won", SpriteLayerIncomplete = "trophy_lists_visitor_locked" },
	{ Name = "SETTINGS_TINKERER", SpriteLayerComplete = "trophy_settings_tinkerer_won", SpriteLayerIncomplete = "trophy_settings_tinkerer_locked" },
	{ Name = "ALL_ROUNDER", SpriteLayerComplete = "trophy_all_rounder_won", SpriteLayerIncomplete = "trophy_all_rounder_locked" },
	{ Name = "achieve_earn1000", SpriteLayerComplete = "trophy_achieve_earn1000_won", SpriteLayerIncomplete = "trophy_achieve_earn1000_locked" },
	{ Name = "achieve_earn10000", SpriteLayerComplete = "trophy_achieve_earn10000_won", SpriteLayerIncomplete = "trophy_achieve_earn10000_locked" },
	{ Name = "achieve_register", SpriteLayerComplete = "trophy_achieve_register_won", SpriteLayerIncomplete = "trophy_achieve_register_locked" },
	{ Name = "achieve_four_in_a_row", SpriteLayerComplete = "trophy_achieve_four_in_a_row_won", SpriteLayerIncomplete = "trophy_achieve_four_in_a_row_locked" },
	{ Name = "achieve_all_clean", SpriteLayerComplete = "trophy_achieve_all_clean_won", SpriteLayerIncomplete = "trophy_achieve_all_clean_locked" },
	{ Name = "achieve_tidy", SpriteLayerComplete = "trophy_achieve_tidy_won", SpriteLayerIncomplete = "trophy_achieve_tidy_locked" },
	{ Name = "achieve_busy", SpriteLayerComplete = "trophy_achieve_busy_won", SpriteLayerIncomplete = "trophy_achieve_busy_locked" },
	{ Name = "achieve_second_day", SpriteLayerComplete = "trophy_achieve_second_day_won", SpriteLayerIncomplete = "trophy_achieve_second_day_locked" },
	{ Name = "achieve_upgrades", SpriteLayerComplete = "trophy_achieve_upgrades_won", SpriteLayerIncomplete = "trophy_achieve_upgrades_locked" },
	{ Name = "achieve_mouse", SpriteLayerComplete = "trophy_achieve_mouse_won", SpriteLayerIncomplete = "trophy_achieve_mouse_locked" },
}
