-- The looks of dialog windows. SpriteSet names the twelve frame pieces (ui_img/dialog, drawn
-- by tools/artgen); offsets are screen pixels at the UI scale step 1 and grow with it.
-- A heading stands in the TextOffsetY band above the text, HeadingOffsetY below the top edge.
DialogStyles = {
	-- The tips: a heading over the text and room below it for the OK label.
	{ Name = "tipbubble", SpriteSet = "tipbubble", HasTipPoint = true,
	  TextFont = "smallfont", HeadingFont = "mediumfont4", HasHeading = true,
	  HeadingScale = 1.0, TextScale = 1.0,
	  HeadingOffsetY = 6, TextOffsetX = 6, TextOffsetY = 36, TextOffsetBottomY = 4,
	  Stretch = true },
	-- The speech bubbles: text only, tiled edges.
	{ Name = "dialog", SpriteSet = "dialog", HasTipPoint = true,
	  TextFont = "smallfont", HeadingFont = "smallfont", HasHeading = false,
	  HeadingScale = 1.0, TextScale = 1.0,
	  HeadingOffsetY = 0, TextOffsetX = 6, TextOffsetY = 4, TextOffsetBottomY = 2,
	  Stretch = false },
}
