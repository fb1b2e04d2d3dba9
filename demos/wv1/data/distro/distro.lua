-- The boot pages, shown in this order before the game's assets load. Each page fades in
-- from black, stays and fades out (seconds; 1 each when left out). Together they take
-- 1.5 s: with the first frame and the loading screen the player reaches the main menu
-- within 3 s of starting the game. Sound plays when the fade-in ends, or SoundTime
-- seconds after the page starts. A key or a click sends a page that allows it (AllowSkip,
-- true when left out) straight to its fade-out.
-- ExtraImages names pictures for particular window sizes: the first whose size is the
-- window's replaces Image and is shown full screen.
Pages =
{
	{
		Type = "sprite",
		Image = "boot_logo",
		ExtraImages = { "boot_logo_hd" },
		FadeIn = 0.25,
		StayTime = 0.5,
		FadeOut = 0.25,
		Sound = "sounds/button_press.ogg",
	},
	{
		Type = "sprite",
		Image = "boot_engine",
		FadeIn = 0.1,
		StayTime = 0.3,
		FadeOut = 0.1,
		AllowSkip = false,
	},
}
