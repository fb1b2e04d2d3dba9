-- The trophy room (wvh::WVHAchievementDisplay): a wall with two shelves and a trophy for
-- each achievement, in its earned and its not-yet-earned look (infos/achievementdisplay.lua
-- says which layer is which). Positions and sizes are pixels of the Info design; a layer
-- shows the top-left Width x Height pixels of its picture, ImageWidth x ImageHeight being the
-- picture's size in the same pixels (the wall's small picture is stretched over the whole
-- room; a trophy takes the top 160 rows of its 256-row picture). Layers with higher LayerIDs lie further back. On screens narrower than 3:2 the room
-- keeps its height and loses equal strips on both sides, so everything that matters stays
-- within x 171..1195.
Info = { Width = 1366, Height = 768 }

Layers =
{
	{ Name = "wall", Image = "trophies/wall.png", LayerID = 100, X = 0, Y = 0, Width = 1366, Height = 768, ImageWidth = 1366, ImageHeight = 768 },
	{ Name = "shelf_top", Image = "trophies/shelf.png", LayerID = 50, X = 176, Y = 300, Width = 1004, Height = 48, ImageWidth = 1004, ImageHeight = 48 },
	{ Name = "shelf_bottom", Image = "trophies/shelf.png", LayerID = 50, X = 176, Y = 560, Width = 1004, Height = 48, ImageWidth = 1004, ImageHeight = 48 },
	{ Name = "trophy_play_three_times_won", Image = "trophies/cup_won.png", LayerID = 10, X = 188, Y = 154, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_play_three_times_locked", Image = "trophies/cup_locked.png", LayerID = 10, X = 188, Y = 154, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_lists_visitor_won", Image = "trophies/medal_won.png", LayerID = 10, X = 328, Y = 154, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_lists_visitor_locked", Image = "trophies/medal_locked.png", LayerID = 10, X = 328, Y = 154, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_settings_tinkerer_won", Image = "trophies/star_won.png", LayerID = 10, X = 468, Y = 154, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_settings_tinkerer_locked", Image = "trophies/star_locked.png", LayerID = 10, X = 468, Y = 154, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_all_rounder_won", Image = "trophies/cup_won.png", LayerID = 10, X = 608, Y = 154, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_all_rounder_locked", Image = "trophies/cup_locked.png", LayerID = 10, X = 608, Y = 154, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_earn1000_won", Image = "trophies/medal_won.png", LayerID = 10, X = 748, Y = 154, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_earn1000_locked", Image = "trophies/medal_locked.png", LayerID = 10, X = 748, Y = 154, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_earn10000_won", Image = "trophies/star_won.png", LayerID = 10, X = 888, Y = 154, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_earn10000_locked", Image = "trophies/star_locked.png", LayerID = 10, X = 888, Y = 154, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_register_won", Image = "trophies/cup_won.png", LayerID = 10, X = 1028, Y = 154, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_register_locked", Image = "trophies/cup_locked.png", LayerID = 10, X = 1028, Y = 154, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_four_in_a_row_won", Image = "trophies/medal_won.png", LayerID = 10, X = 188, Y = 414, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_four_in_a_row_locked", Image = "trophies/medal_locked.png", LayerID = 10, X = 188, Y = 414, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_all_clean_won", Image = "trophies/star_won.png", LayerID = 10, X = 328, Y = 414, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_all_clean_locked", Image = "trophies/star_locked.png", LayerID = 10, X = 328, Y = 414, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_tidy_won", Image = "trophies/cup_won.png", LayerID = 10, X = 468, Y = 414, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_tidy_locked", Image = "trophies/cup_locked.png", LayerID = 10, X = 468, Y = 414, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_busy_won", Image = "trophies/medal_won.png", LayerID = 10, X = 608, Y = 414, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_busy_locked", Image = "trophies/medal_locked.png", LayerID = 10, X = 608, Y = 414, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_second_day_won", Image = "trophies/star_won.png", LayerID = 10, X = 748, Y = 414, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_second_day_locked", Image = "trophies/star_locked.png", LayerID = 10, X = 748, Y = 414, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_upgrades_won", Image = "trophies/cup_won.png", LayerID = 10, X = 888, Y = 414, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_upgrades_locked", Image = "trophies/cup_locked.png", LayerID = 10, X = 888, Y = 414, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_mouse_won", Image = "trophies/medal_won.png", LayerID = 10, X = 1028, Y = 414, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
	{ Name = "trophy_achieve_mouse_locked", Image = "trophies/medal_locked.png", LayerID = 10, X = 1028, Y = 414, Width = 128, Height = 160, ImageWidth = 128, ImageHeight = 256 },
}
