-- Popup open and close animations. "StartAnimations" and "EndAnimations" name the
-- animations one of which is picked at random each time a popup opens or closes. Each
-- animation is a list of steps; a step's keys (all optional):
--   Duration     seconds (1)
--   Pos          base position (where the previous step ended)
--   From, To     start and end of the move ({ x, y } in screen units; From = Pos, To = From)
--   RelativePos  From and To are offsets from the panel's position
--   XFade        { from, to } alpha fade, ignored unless from > -1
--   Anim         image set on the panel
--   PartSys      particle file played on the panel for Duration
--   Audio        sound played as the step starts

StartAnimations = { "DropIn", "SlideIn" }
EndAnimations = { "RiseOut" }

-- Falls from above the screen and settles with a small bounce.
DropIn =
{
	{ Duration = 0.3, From = { 0, -1 }, To = { 0, 0.02 } },
	{ Duration = 0.08, To = { 0, 0 } },
}

-- Slides in from the left edge.
SlideIn =
{
	{ Duration = 0.3, From = { -1, 0 }, To = { 0.015, 0 } },
	{ Duration = 0.08, To = { 0, 0 } },
}

-- Rises off the top of the screen; the popup is hidden at the end.
RiseOut =
{
	{ Duration = 0.25, From = { 0, 0 }, To = { 0, -1 } },
}
