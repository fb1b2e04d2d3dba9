-- The demo's tips: the demo stage's first tip, and the tip of the menu's play button while a
-- menu spot is still unchosen (shown at that spot's gift box), and the tip of the hungry shop
-- cat.
TutorialTips = {
	{ Name = "FirstCustomer", PromptTitle = "TIP_FIRST_TITLE", PromptText = "TIP_FIRST_TEXT", AttentionObj = "Counter" },
	{ Name = "tip_unselected_prop", PromptTitle = "tip_unselected_prop_title", PromptText = "tip_unselected_prop_txt" },
	{ Name = "tip_cat_angry", PromptTitle = "tip_cat_angry_title", PromptText = "tip_cat_angry_txt" },
}
