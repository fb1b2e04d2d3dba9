-- The boot pages, shown in this order before the game's assets load. Each page fades in
-- from black, stays and fades out (seconds; 1 each when left out). Together they take
-- 3.8 s, the clip page 2.3 s of it unless its Skip button ends it. Sound plays when the
-- fade-in ends, or SoundTime seconds after the page starts. A key or a click sends a page
-- that allows it (AllowSkip, true when left out) straight to its fade-out.
-- A "theora" page plays a clip of the video folder for the clip's length, with the panel
-- ui/video_splash.ui and its Skip button over it; its own sound track plays along.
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
	{
		Type = "theora",
		Image = "boot_intro",
		Fullscreen = true,
		FadeIn = 0.15,
		FadeOut = 0.15,
		PlayDuringFadeIn = true,
		AllowSkip = false,
	},
}
