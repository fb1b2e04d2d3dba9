-- The dialog windows' frame pieces (written by tools/artgen): the tips' set "tipbubble"
-- and the speech bubbles' set "dialog", twelve pieces each.
Sprites =
{
	{ Name = "tipbubble_tl", ImageFile = "ui_img/dialog/tipbubble_tl.png", SpriteC = 1 },
	{ Name = "tipbubble_t", ImageFile = "ui_img/dialog/tipbubble_t.png", SpriteC = 1 },
	{ Name = "tipbubble_tr", ImageFile = "ui_img/dialog/tipbubble_tr.png", SpriteC = 1 },
	{ Name = "tipbubble_l", ImageFile = "ui_img/dialog/tipbubble_l.png", SpriteC = 1 },
	{ Name = "tipbubble_c", ImageFile = "ui_img/dialog/tipbubble_c.png", SpriteC = 1 },
	{ Name = "tipbubble_r", ImageFile = "ui_img/dialog/tipbubble_r.png", SpriteC = 1 },
	{ Name = "tipbubble_bl", ImageFile = "ui_img/dialog/tipbubble_bl.png", SpriteC = 1 },
	{ Name = "tipbubble_b", ImageFile = "ui_img/dialog/tipbubble_b.png", SpriteC = 1 },
	{ Name = "tipbubble_br", ImageFile = "ui_img/dialog/tipbubble_br.png", SpriteC = 1 },
	{ Name = "tipbubble_bt", ImageFile = "ui_img/dialog/tipbubble_bt.png", SpriteC = 1 },
	{ Name = "tipbubble_tip_r", ImageFile = "ui_img/dialog/tipbubble_tip_r.png", SpriteC = 1 },
	{ Name = "tipbubble_tip_l", ImageFile = "ui_img/dialog/tipbubble_tip_l.png", SpriteC = 1 },
	{ Name = "dialog_tl", ImageFile = "ui_img/dialog/dialog_tl.png", SpriteC = 1 },
	{ Name = "dialog_t", ImageFile = "ui_img/dialog/dialog_t.png", SpriteC = 1 },
	{ Name = "dialog_tr", ImageFile = "ui_img/dialog/dialog_tr.png", SpriteC = 1 },
	{ Name = "dialog_l", ImageFile = "ui_img/dialog/dialog_l.png", SpriteC = 1 },
	{ Name = "dialog_c", ImageFile = "ui_img/dialog/dialog_c.png", SpriteC = 1 },
	{ Name = "dialog_r", ImageFile = "ui_img/dialog/dialog_r.png", SpriteC = 1 },
	{ Name = "dialog_bl", ImageFile = "ui_img/dialog/dialog_bl.png", SpriteC = 1 },
	{ Name = "dialog_b", ImageFile = "ui_img/dialog/dialog_b.png", SpriteC = 1 },
	{ Name = "dialog_br", ImageFile = "ui_img/dialog/dialog_br.png", SpriteC = 1 },
	{ Name = "dialog_bt", ImageFile = "ui_img/dialog/dialog_bt.png", SpriteC = 1 },
	{ Name = "dialog_tip_r", ImageFile = "ui_img/dialog/dialog_tip_r.png", SpriteC = 1 },
	{ Name = "dialog_tip_l", ImageFile = "ui_img/dialog/dialog_tip_l.png", SpriteC = 1 },
}
