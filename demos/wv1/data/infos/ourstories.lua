-- The our-stories page's list, in this order: Name and Description are string keys
-- (english.txt, french.txt), Icon the picture, GameID the story's id in its outside link.
OurStories =
{
	{ Name = "story_orchard_name", Description = "story_orchard_desc", Icon = "ui_img/extras/story_orchard.png", GameID = "orchard1" },
	{ Name = "story_harbour_name", Description = "story_harbour_desc", Icon = "ui_img/extras/story_harbour.png", GameID = "harbour1" },
	{ Name = "story_mill_name", Description = "story_mill_desc", Icon = "ui_img/extras/story_mill.png", GameID = "mill1" },
}
