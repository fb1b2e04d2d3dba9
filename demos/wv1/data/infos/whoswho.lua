-- The who's-who page's characters: Name is the character widget's name in
-- "ui/slideoutmenu_main.ui", BioText and CharName string keys (english.txt, french.txt).
Whoswho =
{
	{ Name = "ww_char1", CharName = "ww_name_1", BioText = "ww_bio_1" },
	{ Name = "ww_char2", CharName = "ww_name_2", BioText = "ww_bio_2" },
	{ Name = "ww_char3", CharName = "ww_name_3", BioText = "ww_bio_3" },
	{ Name = "ww_char4", CharName = "ww_name_4", BioText = "ww_bio_4" },
	{ Name = "ww_char5", CharName = "ww_name_5", BioText = "ww_bio_5" },
	{ Name = "ww_char6", CharName = "ww_name_6", BioText = "ww_bio_6" },
	{ Name = "ww_char7", CharName = "ww_name_7", BioText = "ww_bio_7" },
	{ Name = "ww_char8", CharName = "ww_name_8", BioText = "ww_bio_8" },
	{ Name = "ww_char9", CharName = "ww_name_9", BioText = "ww_bio_9" },
	{ Name = "ww_char10", CharName = "ww_name_10", BioText = "ww_bio_10" },
	{ Name = "ww_char11", CharName = "ww_name_11", BioText = "ww_bio_11" },
}
