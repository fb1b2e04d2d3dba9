-- The main menu's intro (ui/main_menu.ui, "IntroAnim"): the Play, Settings and Exit buttons
-- fly in one after the other, from the left, the right and the left, and come to rest on
-- their places in the panel; the title, the small screen, the players' slots and their
-- labels stand where they are (the current player's frame joins them when the intro ends).
-- The see-through plate ("AnimBackgroundWidget") fades in behind them. 14 frames of 1/30 s,
-- a little under half a second.
--
-- Positions are the centres of the widgets' pictures in screen fractions (the design's
-- pixels over 1366 and 768); no native size is given, so they stay fractions of whatever
-- screen the menu is shown on, as the panel's own positions do. Elements without keys draw
-- their widget where the panel puts it.
UICutscene =
{
	Settings =
	{
		UIFile = "ui/main_menu.ui",
	},
	Elements =
	{
		{ Name = "title", Widget = "Title" },
		{ Name = "screen", Widget = "menu_stream" },
		{
			Name = "play",
			Widget = "button_play",
			Timeline =
			{
				{ Name = "Pos", Type = 1, Values = {
					{ Frame = 0, Value = { -0.15, 0.359375 }, Easing = "quad[out]" },
					{ Frame = 10, Value = { 0.5, 0.359375 }, Easing = "quad[out]" } } },
			},
		},
		{
			Name = "settings",
			Widget = "button_settings",
			Timeline =
			{
				{ Name = "Pos", Type = 1, Values = {
					{ Frame = 0, Value = { 1.15, 0.47395833 } },
					{ Frame = 2, Value = { 1.15, 0.47395833 }, Easing = "quad[out]" },
					{ Frame = 12, Value = { 0.5, 0.47395833 }, Easing = "quad[out]" } } },
			},
		},
		{
			Name = "exit",
			Widget = "button_exit",
			Timeline =
			{
				{ Name = "Pos", Type = 1, Values = {
					{ Frame = 0, Value = { -0.15, 0.58854167 } },
					{ Frame = 4, Value = { -0.15, 0.58854167 }, Easing = "quad[out]" },
					{ Frame = 14, Value = { 0.5, 0.58854167 }, Easing = "quad[out]" } } },
			},
		},
		{ Name = "slot1", Widget = "profile1" },
		{ Name = "stage1", Widget = "levelprogress1" },
		{ Name = "slot2", Widget = "profile2" },
		{ Name = "stage2", Widget = "levelprogress2" },
		{ Name = "slot3", Widget = "profile3" },
		{ Name = "stage3", Widget = "levelprogress3" },
		{ Name = "slot4", Widget = "profile4" },
		{ Name = "stage4", Widget = "levelprogress4" },
		{ Name = "slot5", Widget = "profile5" },
		{ Name = "stage5", Widget = "levelprogress5" },
	},
}
