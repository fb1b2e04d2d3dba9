-- The demo stage's first tip.
TutorialTips = {
	{ Name = "FirstCustomer", PromptTitle = "TIP_FIRST_TITLE", PromptText = "TIP_FIRST_TEXT", AttentionObj = "Counter" },
}
