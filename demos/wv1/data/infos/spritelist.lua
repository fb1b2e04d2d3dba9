-- The assets the loading screen loads, one a frame, before the main menu. Every table is
-- optional; see the engine's asset-list reader for the whole set (Skins, SpriteBin, Scripts,
-- Particles, Masks, SoftbodyCache, Bipeds).
Config =
{
	-- true: every "<folder>/sprites.lua" of the data folder is loaded too.
	FindSprites = false,
}

-- Sprite-set files, in load order.
Sprites =
{
	"ui_img/loading/sprites.lua",
	"ui_img/options/sprites.lua",
	"ui_img/achievements/sprites.lua",
	"ui_img/actors/sprites.lua",
	"ui_img/props/sprites.lua",
	-- the hint arrow
	"ui_img/hints/sprites.lua",
	-- ---- props with a logic ----
	"ui_img/logic_props/sprites.lua",
	-- ---- the shop cat ----
	-- its patience bar
	"ui_img/cat/sprites.lua",
	-- ---- customers ----
	-- the payment sprites of the customers' bubble, the heart and the customers' emotes
	"ui_img/customers/sprites.lua",
	-- ---- HUD score stars ----
	-- the HUD clock's dial, face and hand, and the score bar's gold fills
	"ui_img/hud_score/sprites.lua",
	-- ---- in-level HUD ----
	-- the inventory boards for one to six slots, the score bar, its star and the HUD's buttons
	"ui_img/hud/sprites.lua",
	-- ---- help overlay ----
	-- the marker on the objects that have a help page
	"ui_img/help/sprites.lua",
	-- ---- level banners ----
	-- the banners when the shop opens and when the day's clock runs out
	"ui_img/banners/sprites.lua",
	-- ---- level popups ----
	-- the replay box's trophies
	"ui_img/popup/sprites.lua",
	-- ---- dialog windows ----
	-- the frame pieces of the tips' and the speech bubbles' windows
	"ui_img/dialog/sprites.lua",
	-- ---- level-event popup ----
	-- the event's banner, the ring's disc and segments and the event's icons
	"ui_img/minigame/sprites.lua",
	-- ---- the shop before the day ----
	-- the upgrade tag, the menu spot's marker and cards, the shop page's pictures, the
	-- customer kinds' faces and the new player's pictures
	"ui_img/shop/sprites.lua",
	-- ---- world map ----
	-- the nodes' stones, stars and badges, the avatar and the found-mouse mark
	"ui_img/map/sprites.lua",
	-- ---- ad panel ----
	-- the close button's three states
	"ui_img/ads/sprites.lua",
	-- ---- refill shelves ----
	-- the shelves' stock pictures
	"ui_img/refill/sprites.lua",
	-- ---- the game's settings ----
	-- the volume sliders' knob and the profile rows' backgrounds
	"ui_img/settings/sprites.lua",
	-- ---- main menu ----
	-- the empty profile slot
	"ui_img/menu/sprites.lua",
	-- ---- effect editors ----
	-- the flake pictures the snow-layer editor offers
	"effects/sprites.lua",
	-- ---- level editor ----
	-- the level backgrounds the background brush offers
	"backgrounds/sprites.lua",
}

-- The animation packs: the figures' (vanim/mega.p2k, built from vanim/*.va1 when it is
-- missing) and the bipeds' (anim/mega.pak, built from anim/*.sbp when it is missing), both
-- loaded during the loading screen.
Bipeds =
{
	LoadMegaPak = true,
}

-- ---- main menu scene ----
-- No "SoftbodyCache" table: the demo ships no soft-body cache file. A cache holds settled
-- states for one logical screen size and the game's size follows the desktop, so the menu
-- scene's banner settles through its own short pre-simulation when it loads (the first
-- load's state is kept for the rest of the run).
