-- Per-language fonts and scales of panel texts: the French title is longer than the
-- English one, so the panels' titles are drawn a little smaller in French.

UILocalization =
{
	{ Name = "Title", Language = "french", Scale = 0.85 },
}
