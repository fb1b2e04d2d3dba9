-- The looks of dialog bubbles and tips.
DialogStyles = {
	{ Name = "tipbubble", SpriteSet = "bubble", HasTipPoint = true },
}
