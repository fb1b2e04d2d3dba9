-- The settings popup's intro (ui/settings.ui, "IntroAnim"): its box grows from a tenth of its
-- size to its full size around its own centre while it fades in; the switches, sliders and
-- buttons show on it once it has come to rest. 8 frames of 1/30 s, about a quarter second.
--
-- Positions and sizes are screen fractions (the design's pixels over 1366 and 768): the box
-- is 600 x 640 pixels centred on (683, 414). No native size is given, so they stay fractions
-- of whatever screen the popup is shown on, as the panel's own positions do.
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
					{ Frame = 0, Value = { 0.04392387, 0.08333333 }, Easing = "quad[out]" },
					{ Frame = 8, Value = { 0.43923865, 0.83333333 }, Easing = "quad[out]" } } },
				{ Name = "Color", Type = 3, Values = {
					{ Frame = 0, Value = { 1, 1, 1, 0.2 } },
					{ Frame = 8, Value = { 1, 1, 1, 1 } } } },
			},
		},
	},
}
