-- The named special effects the game plays at a point or on an actor.
-- Type: "P2D" (a particle file), "SPRITE" (a picture or sprite set, left in the sprite pool),
-- "VIDEO" (a clip of the video cache) or "SOUND" (the sound alone). Sound names come from
-- sounds/soundbank.lua. Layer picks the draw pass: "BG" and "BACK" under the level's
-- objects, "UI" with the HUD, "CUSTOM*" drawn by the caller, anything else over the objects.
-- Target = "BONE[a,b]" plays the effect once at each named object of an actor's figure.
SpecialFX =
{
	-- A burst of sparkles over a finished job.
	{ Name = "sparkle_burst", Type = "P2D", File = "effects/sparkle_burst.p2d", Sound = "achievement", P2DCount = 16 },
	-- Smoke rising behind a work station, under the objects.
	{ Name = "smoke_puff", Type = "P2D", File = "effects/smoke.p2d", Sound = "button_over", P2DCount = 6, Layer = "BG" },
	-- Embers at a figure's head and hand (at the figure's position when one is missing).
	{ Name = "hand_embers", Type = "P2D", File = "effects/embers.p2d", Sound = "button_press", P2DCount = 10,
	  Target = "BONE[head,hand]" },
	-- A star left on the HUD, twice its picture's size whatever the caller's zoom.
	{ Name = "star_pop", Type = "SPRITE", File = "ui_img/achievements/ach_star_unlocked.png", Sound = "sound_test",
	  SpriteScale = 2.0, SpriteAdditive = true, IgnoreScale = true, Layer = "UI" },
	-- A click with nothing to see.
	{ Name = "click", Type = "SOUND", Sound = "button_press" },
	-- ---- the demo cat ----
	-- Sparkles over the shop cat when it is clicked, with a soft tick (its routine plays the
	-- meow itself).
	{ Name = "cat_sparkle", Type = "P2D", File = "effects/sparkle_burst.p2d", Sound = "button_over", P2DCount = 8 },
	-- ---- customers ----
	-- A heart of a customer bubble is lost: a small grey puff where it was.
	{ Name = "heartbreak", Type = "P2D", File = "effects/smoke.p2d", P2DCount = 3 },
	-- A heart is won back: a few sparkles over it.
	{ Name = "addheart", Type = "P2D", File = "effects/sparkle_burst.p2d", P2DCount = 5 },
	-- A prop changed by a purchase in the upgrade shop, shown when the upgrade mode ends.
	{ Name = "fx_unlocked", Type = "P2D", File = "effects/sparkle_burst.p2d", Sound = "achievement", P2DCount = 16 },
	-- ---- HUD score stars ----
	-- The displayed score passes a star's goal: sparkles on the score bar's star marker, and
	-- a larger burst in the middle of the screen (the star sounds play on their own).
	{ Name = "achieve_star", Type = "P2D", File = "effects/sparkle_burst.p2d", P2DCount = 10, Layer = "UI" },
	{ Name = "fx_starburst", Type = "P2D", File = "effects/sparkle_burst.p2d", P2DCount = 24, Layer = "UI" },
	-- ---- scoring ----
	-- The coin of an award, spinning where the points were earned; the silver one is paid by a
	-- group at the cashier.
	{ Name = "fx_coinspin", Type = "P2D", File = "effects/coin_spin.p2d", P2DCount = 1 },
	{ Name = "fx_silvercoinspin", Type = "P2D", File = "effects/silvercoin_spin.p2d", P2DCount = 1 },
	-- ---- service ----
	-- A party has finished its order: what is left of it shines on the table.
	{ Name = "fx_shine", Type = "P2D", File = "effects/sparkle_burst.p2d", P2DCount = 8 },
	-- ---- in-level HUD ----
	-- An item thrown out of an inventory slot: a small grey puff over the slot, with the HUD.
	{ Name = "fx_discard", Type = "P2D", File = "effects/smoke.p2d", Sound = "button_press", P2DCount = 4, Layer = "UI" },
	-- ---- end of the day ----
	-- A won day: a big burst of sparkles over the whole screen once the score has counted up.
	{ Name = "confetti", Type = "P2D", File = "effects/sparkle_burst.p2d", P2DCount = 40, Layer = "UI" },
	-- ---- level banners ----
	-- The shop opens, and the day's clock runs out: a ribbon over the middle of the screen for
	-- two seconds (the sprite sets of ui_img/banners/sprites.lua, named by the files' base
	-- names), with the HUD.
	{ Name = "popup_levelstart", Type = "SPRITE", File = "ui_img/banners/popup_levelstart.png", Sound = "button_over", Layer = "UI" },
	{ Name = "popup_levelend", Type = "SPRITE", File = "ui_img/banners/popup_levelend.png", Sound = "button_over", Layer = "UI" },
}
