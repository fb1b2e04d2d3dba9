-- The demo's help pages: one chain of two.
Help = {
	{ Name = "Serving_001", Text = "HELP_SERVING_1" },
	{ Name = "Serving_002", Text = "HELP_SERVING_2" },
	-- The help screen: the default pages and one page for each prop a player clicks.
	{ Name = "help_001", Text = "HELP_DEFAULT_1", Image = "ui_img/help/page_help.png" },
	{ Name = "help_002", Text = "HELP_DEFAULT_2", Image = "ui_img/help/page_counter.png" },
	{ Name = "help_003", Text = "HELP_DEFAULT_3", Image = "ui_img/help/page_cashier.png" },
	{ Name = "Counter_001", Text = "HELP_COUNTER_1", Image = "ui_img/help/page_counter.png" },
	{ Name = "Table_001", Text = "HELP_TABLE_1", Image = "ui_img/help/page_table.png" },
	{ Name = "Table_002", Text = "HELP_TABLE_2", Image = "ui_img/help/page_table.png" },
	{ Name = "Cashier_001", Text = "HELP_CASHIER_1", Image = "ui_img/help/page_cashier.png" },
}
