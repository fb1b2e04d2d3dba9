-- The two bubble styles the framework uses by default.
DialogStyles =
{
	{ Name = "dialog", SpriteSet = "ui/bubble", HasTipPoint = true },
	{ Name = "tipbubble", SpriteSet = "ui/tip" },
}
