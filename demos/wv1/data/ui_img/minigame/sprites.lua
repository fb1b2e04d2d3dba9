-- The level-event popup's pictures (written by tools/artgen): the banner, the ring's
-- disc, the ring's filled and empty segments, the event's icon and its completed form.
Sprites =
{
	{ Name = "minigame_banner", ImageFile = "ui_img/minigame/minigame_banner.png", SpriteC = 1 },
	{ Name = "minigame_circle_bg", ImageFile = "ui_img/minigame/minigame_circle_bg.png", SpriteC = 1 },
	{ Name = "minigame_bar_full", ImageFile = "ui_img/minigame/minigame_bar_full.png", SpriteC = 1 },
	{ Name = "minigame_bar_empty", ImageFile = "ui_img/minigame/minigame_bar_empty.png", SpriteC = 1 },
	{ Name = "minigame_icon", ImageFile = "ui_img/minigame/minigame_icon.png", SpriteC = 1 },
	{ Name = "minigame_icon_complete", ImageFile = "ui_img/minigame/minigame_icon_complete.png", SpriteC = 1 },
}
