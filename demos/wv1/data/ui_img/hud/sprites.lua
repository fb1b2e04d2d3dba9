-- The in-level HUD's pictures (written by tools/artgen): the inventory boards for one to
-- six slots in both orientations, the plate, the score bar, its star marker, the pause
-- button and the easter-egg marker.
Sprites =
{
	{ Name = "ui_panel_inventory1", ImageFile = "ui_img/hud/ui_panel_inventory1.png", SpriteC = 1 },
	{ Name = "ui_panel_inventory1_horz", ImageFile = "ui_img/hud/ui_panel_inventory1_horz.png", SpriteC = 1 },
	{ Name = "ui_panel_inventory2", ImageFile = "ui_img/hud/ui_panel_inventory2.png", SpriteC = 1 },
	{ Name = "ui_panel_inventory2_horz", ImageFile = "ui_img/hud/ui_panel_inventory2_horz.png", SpriteC = 1 },
	{ Name = "ui_panel_inventory3", ImageFile = "ui_img/hud/ui_panel_inventory3.png", SpriteC = 1 },
	{ Name = "ui_panel_inventory3_horz", ImageFile = "ui_img/hud/ui_panel_inventory3_horz.png", SpriteC = 1 },
	{ Name = "ui_panel_inventory4", ImageFile = "ui_img/hud/ui_panel_inventory4.png", SpriteC = 1 },
	{ Name = "ui_panel_inventory4_horz", ImageFile = "ui_img/hud/ui_panel_inventory4_horz.png", SpriteC = 1 },
	{ Name = "ui_panel_inventory5", ImageFile = "ui_img/hud/ui_panel_inventory5.png", SpriteC = 1 },
	{ Name = "ui_panel_inventory5_horz", ImageFile = "ui_img/hud/ui_panel_inventory5_horz.png", SpriteC = 1 },
	{ Name = "ui_panel_inventory6", ImageFile = "ui_img/hud/ui_panel_inventory6.png", SpriteC = 1 },
	{ Name = "ui_panel_inventory6_horz", ImageFile = "ui_img/hud/ui_panel_inventory6_horz.png", SpriteC = 1 },
	{ Name = "hud_plate", ImageFile = "ui_img/hud/hud_plate.png", SpriteC = 1 },
	{ Name = "hud_bar_back", ImageFile = "ui_img/hud/hud_bar_back.png", SpriteC = 1 },
	{ Name = "hud_bar_fill", ImageFile = "ui_img/hud/hud_bar_fill.png", SpriteC = 1 },
	{ Name = "hud_star", ImageFile = "ui_img/hud/hud_star.png", SpriteC = 1 },
	{ Name = "hud_star_dim", ImageFile = "ui_img/hud/hud_star_dim.png", SpriteC = 1 },
	{ Name = "hud_pause", ImageFile = "ui_img/hud/hud_pause.png", SpriteC = 1 },
	{ Name = "hud_mouse", ImageFile = "ui_img/hud/hud_mouse.png", SpriteC = 1 },
}
