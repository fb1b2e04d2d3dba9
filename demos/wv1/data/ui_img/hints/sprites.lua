-- The hint arrow shown over the props to click (written by tools/artgen): four frames
-- side by side, eight a second.
Sprites =
{
	{ Name = "arrow_move_down", ImageFile = "ui_img/hints/arrow_move_down.png", SpriteC = 4,
	  GridU = 4, GridV = 1, FrameTime = 8 },
}
