-- The settings popup's exit (ui/settings.ui, "ExitAnim"): the intro backwards. The box,
-- without its switches, sliders and buttons, shrinks to a tenth of its size around its own
-- centre while it fades out. 8 frames of 1/30 s, about a quarter second.
--
-- Positions and sizes are screen fractions (the design's pixels over 1366 and 768): the box
-- is 600 x 640 pixels centred on (683, 414).
UICutscene =
{
	Settings =
	{
		UIFile = "ui/settings.ui",
	},
	Elements =
	{
		{
			Name = "box",
			Widget = "Settings_bg",
			Timeline =
			{
				{ Name = "Pos", Type = 1, Values = { { Frame = 0, Value = { 0.5, 0.5390625 } } } },
				{ Name = "Size", Type = 1, Values = {
					{ Frame = 0, Value = { 0.43923865, 0.83333333 }, Easing = "quad[in]" },
					{ Frame = 8, Value = { 0.04392387, 0.08333333 }, Easing = "quad[in]" } } },
				{ Name = "Color", Type = 3, Values = {
					{ Frame = 0, Value = { 1, 1, 1, 1 } },
					{ Frame = 8, Value = { 1, 1, 1, 0.2 } } } },
			},
		},
	},
}
