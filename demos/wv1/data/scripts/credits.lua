-- The lines of the credits screen, rolled up the screen in this order and then again from
-- the first. Each is a string key of the language tables; "#" marks a big header, "*" a
-- small one. A line may end in a version tag in brackets ("[tag]", or "[!tag]" for builds
-- without the tag) to be shown only in those builds.

CREDITS =
{
	"#MAIN_MENU_TITLE",
	"",
	"*CREDITS_DESIGN",
	"CREDITS_DESIGN_TXT",
	"",
	"*CREDITS_CODE",
	"CREDITS_CODE_TXT",
	"",
	"*CREDITS_ART",
	"CREDITS_ART_TXT",
	"",
	"*CREDITS_SOUND",
	"CREDITS_SOUND_TXT",
	"",
	"*CREDITS_FONTS",
	"CREDITS_FONTS_TXT",
	"",
	"CREDITS_THANKS_TXT",
	"",
	"",
}

-- The look of each kind of line: a font of "fonts/fonts.lua", a scale and a colour.
FONTS =
{
	BigHeader = { Font = "title", Scale = 0.75, Color = { 0.96, 0.89, 0.76, 1 } },
	SmallHeader = { Font = "text", Scale = 1.0, Color = { 1, 0.85, 0.45, 1 } },
	Default = { Font = "text", Scale = 0.9, Color = { 1, 1, 1, 1 } },
}

-- The menu's music goes on under the credits.
AUDIO =
{
	Music = "theme_main",
}
