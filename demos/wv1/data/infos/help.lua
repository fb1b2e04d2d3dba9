-- The demo's help pages: one chain of two.
Help = {
	{ Name = "Serving_001", Text = "HELP_SERVING_1" },
	{ Name = "Serving_002", Text = "HELP_SERVING_2" },
}
