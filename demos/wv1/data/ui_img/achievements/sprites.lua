-- The achievement medals as named sprites (drawn by tools/artgen, options_art.cpp), the
-- names the achievements' Icon entries make: "ach_play[_locked|_unlocked]" shows
-- ach_play_locked until won and ach_play_unlocked after, ach_lists_2_unlocked at level 2.
-- The plain icons have a "_locked" picture too, for a game that greys unwon medals.
Sprites =
{
	{ Name = "ach_play_locked", ImageFile = "ui_img/achievements/ach_play_locked.png", SpriteC = 1 },
	{ Name = "ach_play_unlocked", ImageFile = "ui_img/achievements/ach_play_unlocked.png", SpriteC = 1 },
	{ Name = "ach_lists_locked", ImageFile = "ui_img/achievements/ach_lists_locked.png", SpriteC = 1 },
	{ Name = "ach_lists_unlocked", ImageFile = "ui_img/achievements/ach_lists_unlocked.png", SpriteC = 1 },
	{ Name = "ach_lists_2_unlocked", ImageFile = "ui_img/achievements/ach_lists_2_unlocked.png", SpriteC = 1 },
	{ Name = "ach_settings", ImageFile = "ui_img/achievements/ach_settings.png", SpriteC = 1 },
	{ Name = "ach_settings_locked", ImageFile = "ui_img/achievements/ach_settings_locked.png", SpriteC = 1 },
	{ Name = "ach_star_locked", ImageFile = "ui_img/achievements/ach_star_locked.png", SpriteC = 1 },
	{ Name = "ach_star_unlocked", ImageFile = "ui_img/achievements/ach_star_unlocked.png", SpriteC = 1 },
	{ Name = "ach_globe", ImageFile = "ui_img/achievements/ach_globe.png", SpriteC = 1 },
	{ Name = "ach_globe_locked", ImageFile = "ui_img/achievements/ach_globe_locked.png", SpriteC = 1 },
}
