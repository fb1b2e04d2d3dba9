-- The pictures of the shop before the day (written by tools/artgen): the upgrade tag, the
-- menu spot's marker, the menu cards and lock, the shop page's bar and region picture, the
-- upgrade's card, the customer kinds' faces, the new player's pictures and their frame.
Sprites =
{
	{ Name = "tag", ImageFile = "ui_img/shop/tag.png", SpriteC = 1 },
	{ Name = "ui_menu_switch", ImageFile = "ui_img/shop/ui_menu_switch.png", SpriteC = 1 },
	{ Name = "ui_menu_choice1_slot_selected", ImageFile = "ui_img/shop/ui_menu_choice1_slot_selected.png", SpriteC = 1 },
	{ Name = "ui_menu_choice1_slot_unselected", ImageFile = "ui_img/shop/ui_menu_choice1_slot_unselected.png", SpriteC = 1 },
	{ Name = "ui_menu_choice2_slot_selected", ImageFile = "ui_img/shop/ui_menu_choice2_slot_selected.png", SpriteC = 1 },
	{ Name = "ui_menu_choice2_slot_unselected", ImageFile = "ui_img/shop/ui_menu_choice2_slot_unselected.png", SpriteC = 1 },
	{ Name = "menu_lock", ImageFile = "ui_img/shop/menu_lock.png", SpriteC = 1 },
	{ Name = "shop_bar", ImageFile = "ui_img/shop/shop_bar.png", SpriteC = 1 },
	{ Name = "chapter_town", ImageFile = "ui_img/shop/chapter_town.png", SpriteC = 1 },
	{ Name = "upgrade_counter_img", ImageFile = "ui_img/shop/upgrade_counter_img.png", SpriteC = 1 },
	{ Name = "icon_visitor", ImageFile = "ui_img/shop/icon_visitor.png", SpriteC = 1 },
	{ Name = "icon_rushed", ImageFile = "ui_img/shop/icon_rushed.png", SpriteC = 1 },
	{ Name = "icon_pair", ImageFile = "ui_img/shop/icon_pair.png", SpriteC = 1 },
	{ Name = "icon_casuals", ImageFile = "ui_img/shop/icon_casuals.png", SpriteC = 1 },
	{ Name = "profile_pic1", ImageFile = "ui_img/shop/profile_pic1.png", SpriteC = 1 },
	{ Name = "profile_pic2", ImageFile = "ui_img/shop/profile_pic2.png", SpriteC = 1 },
	{ Name = "profile_pic3", ImageFile = "ui_img/shop/profile_pic3.png", SpriteC = 1 },
	{ Name = "profile_pic4", ImageFile = "ui_img/shop/profile_pic4.png", SpriteC = 1 },
	{ Name = "profile_pic5", ImageFile = "ui_img/shop/profile_pic5.png", SpriteC = 1 },
	{ Name = "profile_selector", ImageFile = "ui_img/shop/profile_selector.png", SpriteC = 1 },
}
