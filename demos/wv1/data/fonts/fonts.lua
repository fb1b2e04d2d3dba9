-- The game's font sets, one per language. A language's table holds its settings (CharSet,
-- LineSpace, HeightCalculationMethod, BaseLanguage, MapTo) and, as its list, its fonts.
--
-- The faces are the DejaVu fonts of the system font folder (/usr/share/fonts/truetype):
-- "dejavu/DejaVuSans" stands where the art named arial and verdana, and
-- "dejavu/DejaVuSansMono" where it named consola.

FONTS =
{
	english =
	{
		CharSet = 0,
		LineSpace = 0,

		{ Name = "Default", Face = "dejavu/DejaVuSans", Height = 20 },
		{ Name = "SmallFont", Face = "dejavu/DejaVuSans", Height = 14 },
		{ Name = "Mono", Face = "dejavu/DejaVuSansMono", Height = 12 },
		-- The title screen's fonts.
		{ Name = "title", Face = "dejavu/DejaVuSans-Bold", Height = 48, Weight = 700, Highlight = { 1, 0.8, 0.2, 1 } },
		{ Name = "text", Face = "dejavu/DejaVuSans", Height = 24 },
		-- Score lines: a bitmap font cut from a generated sheet (digits, a few capitals and
		-- punctuation; text between vertical bars takes the ice-blue sheet).
		{ Name = "score", Bitmap = "fonts/score.lua" },
		-- The names the engine's developer panels ask for ("default" and "smallfont" are the
		-- fonts above: names are compared without regard to case).
		{ Name = "gamefont", MapTo = "Default" },
		{ Name = "storyfont", MapTo = "text" },
		-- ---- props with a logic ----
		-- The numbers drawn over props (a shelf's stock, a kiln's percentage).
		{ Name = "BigFont", Face = "dejavu/DejaVuSans-Bold", Height = 28, Weight = 700 },
		-- ---- HUD score stars ----
		-- The large centred text when the score passes a star's goal.
		{ Name = "bigfont4", Face = "dejavu/DejaVuSans-Bold", Height = 56, Weight = 700 },
		-- ---- floating texts ----
		-- The texts that rise over an actor when points are earned. Their lines stand
		-- LinePreOffset - 27 pixels apart, so the pre-offset leaves a small gap.
		{ Name = "storyfont2", Face = "dejavu/DejaVuSans-Bold", Height = 22, Weight = 700, LinePreOffset = 30 },
		-- ---- dialog windows ----
		-- The tips' headings and their OK label.
		{ Name = "mediumfont4", MapTo = "Default" },
		-- ---- editor panels ----
		-- The small captions of the effect editors' panels.
		{ Name = "tinyfont", Face = "dejavu/DejaVuSans", Height = 11 },
	},

	-- French texts fit the English faces.
	french = { MapTo = "english" },

	-- A game started without a language.
	default = { MapTo = "english" },
}
