-- The boot pages' pictures (drawn by tools/artgen, boot_art.cpp).
-- boot_logo_hd is a 2048 x 1024 picture of which the top-left 1366 x 768 pixels are shown:
-- Width less ClipX and Height less ClipY give the window size it fits exactly.
Sprites =
{
	{ Name = "boot_logo", ImageFile = "distro/logo.png", SpriteC = 1, Width = 512, Height = 256 },
	{ Name = "boot_logo_hd", ImageFile = "distro/logo_hd.png", SpriteC = 1, Width = 2048, Height = 1024, ClipX = 682, ClipY = 256 },
	{ Name = "boot_engine", ImageFile = "distro/engine.png", SpriteC = 1, Width = 256, Height = 256 },
}
