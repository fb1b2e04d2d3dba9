-- The boot pages, shown in this order before the game's assets load. Each page fades in
-- from black, stays and fades out (seconds; 1 each when left out). Together they take
-- 1.7 s: the studio logo's scene 0.8 s (its 0.7 s from the start of its fade-in, then the
-- fade-out), the engine's picture 0.3 s and the clip page 0.6 s (its 0.53 s clip, then the
-- fade-out) unless its Skip button ends it. Sound plays when the fade-in ends, or
-- SoundTime seconds after the page starts. A key or a click sends a page that allows it
-- (AllowSkip, true when left out) straight to its fade-out.
-- A "video" page plays a keyframed scene of the cutscenes folder (its own trigger sounds
-- included) for the scene's length; it fades out on the scene's last frame.
-- A "theora" page plays a clip of the video folder for the clip's length, with the panel
-- ui/video_splash.ui and its Skip button over it; its own sound track plays along.
-- ExtraImages names pictures for particular window sizes: the first whose size is the
-- window's replaces Image and is shown full screen.
Pages =
{
	{
		Type = "video",
		Image = "logo",
		FadeIn = 0.1,
		FadeOut = 0.1,
		PlayDuringFadeIn = true,
	},
	{
		Type = "sprite",
		Image = "boot_engine",
		FadeIn = 0.1,
		StayTime = 0.1,
		FadeOut = 0.1,
		AllowSkip = false,
	},
	{
		Type = "theora",
		Image = "boot_intro",
		Fullscreen = true,
		FadeIn = 0.1,
		FadeOut = 0.1,
		PlayDuringFadeIn = true,
		AllowSkip = false,
	},
}
