-- The more-games entries. The entry below fills the main menu's tile (ui/main_menu.ui,
-- panel "main_menu"): its frame shows ImageOff (ImageOver under the pointer), its label the
-- text key, its small screen "trailers" plays the clip video/moregames_trailer.ogv, and a
-- click opens the address in the web browser. Only http and https addresses are opened.
-- Without any entry the menu's widgets tagged "upsell" stay hidden.
GameLinks =
{
	{
		Name = "menu_more_games",
		ParentUI = "main_menu",
		ImageWidgetName = "moregames_tile",
		TextWidgetName = "moregames_text",
		Text = "MORE_GAMES",
		ImageOff = "ui/main_menu/moregames_tile_off.png",
		ImageOver = "ui/main_menu/moregames_tile_over.png",
		Trailer = "moregames_trailer",
		Win32Url = "https://example.com/more-games",
	},
}
