-- The world map's pictures (written by tools/artgen): a node's stone when its stage is
-- locked, open or the newest, its result stars, its level-event badge, the avatar, and the
-- mark of the mouse found on a stage (the HUD's picture).
Sprites =
{
	{ Name = "node_gray", ImageFile = "ui_img/map/node_gray.png", SpriteC = 1 },
	{ Name = "node_unlocked", ImageFile = "ui_img/map/node_unlocked.png", SpriteC = 1 },
	{ Name = "node_active", ImageFile = "ui_img/map/node_active.png", SpriteC = 1 },
	{ Name = "star_empty", ImageFile = "ui_img/map/star_empty.png", SpriteC = 1 },
	{ Name = "star_bronze", ImageFile = "ui_img/map/star_bronze.png", SpriteC = 1 },
	{ Name = "star_silver", ImageFile = "ui_img/map/star_silver.png", SpriteC = 1 },
	{ Name = "star_gold", ImageFile = "ui_img/map/star_gold.png", SpriteC = 1 },
	{ Name = "map_node_event_complete", ImageFile = "ui_img/map/event_complete.png", SpriteC = 1 },
	{ Name = "map_node_event_incomplete", ImageFile = "ui_img/map/event_incomplete.png", SpriteC = 1 },
	{ Name = "icon_map_player", ImageFile = "ui_img/map/player.png", SpriteC = 1 },
	{ Name = "ui_mouse", ImageFile = "ui_img/hud/hud_mouse.png", SpriteC = 1 },
}
