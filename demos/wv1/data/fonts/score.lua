-- The score font: glyphs cut from fonts/score.png (written by artgen with the sheets).
-- x, y, w, h: the glyph's box on the sheet; Offset: pixels after it.

Offset = 0
PreOffset = 0
Img = "fonts/score.png"
AltImg = "fonts/score_alt.png"

Font =
{
	{ Glyph = "0", x = 0, y = 0, w = 17, h = 23, Offset = 1 },
	{ Glyph = "1", x = 19, y = 0, w = 17, h = 23, Offset = 1 },
	{ Glyph = "2", x = 38, y = 0, w = 17, h = 23, Offset = 1 },
	{ Glyph = "3", x = 57, y = 0, w = 17, h = 23, Offset = 1 },
	{ Glyph = "4", x = 76, y = 0, w = 17, h = 23, Offset = 1 },
	{ Glyph = "5", x = 95, y = 0, w = 17, h = 23, Offset = 1 },
	{ Glyph = "6", x = 114, y = 0, w = 17, h = 23, Offset = 1 },
	{ Glyph = "7", x = 133, y = 0, w = 17, h = 23, Offset = 1 },
	{ Glyph = "8", x = 152, y = 0, w = 17, h = 23, Offset = 1 },
	{ Glyph = "9", x = 171, y = 0, w = 17, h = 23, Offset = 1 },
	{ Glyph = "A", x = 190, y = 0, w = 17, h = 23, Offset = 1 },
	{ Glyph = "B", x = 209, y = 0, w = 17, h = 23, Offset = 1 },
	{ Glyph = "C", x = 228, y = 0, w = 17, h = 23, Offset = 1 },
	{ Glyph = "E", x = 0, y = 25, w = 17, h = 23, Offset = 1 },
	{ Glyph = "H", x = 19, y = 25, w = 17, h = 23, Offset = 1 },
	{ Glyph = "I", x = 38, y = 25, w = 11, h = 23, Offset = 1 },
	{ Glyph = "L", x = 51, y = 25, w = 17, h = 23, Offset = 1 },
	{ Glyph = "M", x = 70, y = 25, w = 17, h = 23, Offset = 1 },
	{ Glyph = "N", x = 89, y = 25, w = 17, h = 23, Offset = 1 },
	{ Glyph = "O", x = 108, y = 25, w = 17, h = 23, Offset = 1 },
	{ Glyph = "R", x = 127, y = 25, w = 17, h = 23, Offset = 1 },
	{ Glyph = "S", x = 146, y = 25, w = 17, h = 23, Offset = 1 },
	{ Glyph = "T", x = 165, y = 25, w = 17, h = 23, Offset = 1 },
	{ Glyph = "U", x = 184, y = 25, w = 17, h = 23, Offset = 1 },
	{ Glyph = "V", x = 203, y = 25, w = 17, h = 23, Offset = 1 },
	{ Glyph = "X", x = 222, y = 25, w = 17, h = 23, Offset = 1 },
	{ Glyph = ",", x = 241, y = 25, w = 8, h = 23, Offset = 1 },
	{ Glyph = ".", x = 0, y = 50, w = 8, h = 23, Offset = 1 },
	{ Glyph = ":", x = 10, y = 50, w = 8, h = 23, Offset = 1 },
	{ Glyph = "-", x = 20, y = 50, w = 14, h = 23, Offset = 1 },
	{ Glyph = "+", x = 36, y = 50, w = 17, h = 23, Offset = 1 },
	{ Glyph = "!", x = 55, y = 50, w = 5, h = 23, Offset = 1 },
	{ Glyph = "%", x = 62, y = 50, w = 17, h = 23, Offset = 1 },
	{ Glyph = " ", x = 81, y = 50, w = 11, h = 23, Offset = 1 },
}
