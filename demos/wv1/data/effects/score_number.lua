-- The floating score numbers' glyph strip: the counters' digit strip (written by
-- tools/artgen), digits 0 to 9, group separator, colon and minus sign side by side. Size is
-- one cell of the strip in the design resolution; Coords are the glyph boundaries across it.
System = { BaseWidth = 1366, BaseHeight = 768 }
Number = {
	Image = "ui_img/numbers/digits.png",
	Size = { 0.014641, 0.041667 },
	Coords = { 0.000000, 0.078125, 0.156250, 0.234375, 0.312500, 0.390625, 0.468750, 0.546875, 0.625000, 0.703125, 0.781250, 0.812500, 0.843750, 0.921875 },
}
