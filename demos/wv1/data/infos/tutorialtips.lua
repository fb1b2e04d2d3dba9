-- The demo's tips: the demo stage's first tip, and the tip of the menu's play button while a
-- menu spot is still unchosen (shown at that spot's gift box), the tips of the shop cat (hungry,
-- and visiting guests who dislike cats), and the two tips of the first day's menu lesson (today's
-- customers, shown beside the hint arrow, then the unchosen spot, shown at its gift box), and the
-- two tips of the refill shelves' pickup (an empty shelf, a full inventory).
-- Entries without DialogStyle use "tipbubble"; AttentionObj names the object the tip points
-- at when the code gives none.
TutorialTips = {
	{ Name = "FirstCustomer", PromptTitle = "TIP_FIRST_TITLE", PromptText = "TIP_FIRST_TEXT", AttentionObj = "Counter" },
	{ Name = "tip_unselected_prop", PromptTitle = "tip_unselected_prop_title", PromptText = "tip_unselected_prop_txt" },
	{ Name = "tip_cat_angry", PromptTitle = "tip_cat_angry_title", PromptText = "tip_cat_angry_txt" },
	{ Name = "tip_cat_dislike", PromptTitle = "tip_cat_dislike_title", PromptText = "tip_cat_dislike_txt" },
	{ Name = "tip_forecast", PromptTitle = "tip_forecast_title", PromptText = "tip_forecast_txt" },
	{ Name = "tip_select_menu", PromptTitle = "tip_select_menu_title", PromptText = "tip_select_menu_txt" },
	-- the refill shelves: an empty shelf (pointing at the shelf's refill prop) and a full inventory
	{ Name = "tip_refill", PromptTitle = "tip_refill_title", PromptText = "tip_refill_txt", AttentionObj = "refiller" },
	{ Name = "tip_inventory_full", PromptTitle = "tip_inventory_full_title", PromptText = "tip_inventory_full_txt" },
}
