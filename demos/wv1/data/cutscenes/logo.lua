-- The studio logo as a keyframed scene (the "video" boot page plays it): the emblem's three
-- discs fly in from the left, the top and the right on curved paths, settle over the white
-- bar as it fades in, and a sparkle flashes with a chime as the last disc lands. Authored at
-- 1366 x 768 on black. 21 frames at 30 a second: 0.7 s, played once (the first boot page).

-- The scene's last frame: every object holds its place until then.
local kLastFrame = 20

local function Key(k)
	return {
		Frame = k.Frame, Pos = k.Pos, Scale = k.Scale or 1, Rotation = k.Rotation or 0,
		Color = k.Color or { 1, 1, 1, 1 }, IsVisible = k.IsVisible ~= false,
		IsAdditive = k.IsAdditive or false, IsFlipped = false,
		TriggerEvent = k.TriggerEvent or "", TriggerSound = k.TriggerSound or "",
		Image = k.Image, Sort = 0,
	}
end

-- Every key shows the object's picture (a key's "Image" is the picture from that key on).
local function Shows(object)
	for i = 1, #object.Timeline do
		local key = object.Timeline[i]
		key.Image = key.Image or object.VisImage
	end
	return object
end

VideoSettings = {
	NativeWidth = 1366, NativeHeight = 768,
	Looping = false, CanSkip = true, DisableMask = true, ContainAudio = false,
	TotalMin = { 0, 0 }, TotalMax = { 1, 1 },
	AbsoluteRes = false, ConvertTopLeft = false,
}

-- A disc on a three-point open spline from `from` through `via` (five frames before it lands)
-- to its place, landing at `land`.
local function Disc(id, name, image, from, via, to, land)
	return Shows{
		Type = "sprite", ID = id, Name = name, Pos = from, Size = { 0.0469, 0.0833 },
		CanClick = false, CanMask = false, Vis = "sprite", VisImage = image, Mask = false,
		UseSpline = 1,
		Timeline = {
			Key{ Frame = 0, Pos = from, Scale = 0.5, Color = { 1, 1, 1, 0 } },
			Key{ Frame = land - 5, Pos = via, Scale = 0.9, Rotation = 3 },
			Key{ Frame = land, Pos = to, Scale = 1.2, Rotation = 6.283 },
			Key{ Frame = kLastFrame, Pos = to, Scale = 1.2, Rotation = 6.283 },
		},
	}
end

VideoObjects = {
	Shows{
		Type = "sprite", ID = 0, Name = "bar", Pos = { 0.5, 0.56 }, Size = { 0.1874, 0.0833 },
		CanClick = false, CanMask = false, Vis = "sprite", VisImage = "ui_img/cutscenes/logo_bar.png",
		Mask = false, UseSpline = 0,
		Timeline = {
			Key{ Frame = 0, Pos = { 0.5, 0.56 }, Scale = 1.4, Color = { 1, 1, 1, 0 } },
			Key{ Frame = 9, Pos = { 0.5, 0.56 }, Scale = 1.4 },
			Key{ Frame = kLastFrame, Pos = { 0.5, 0.56 }, Scale = 1.4 },
		},
	},
	Disc(1, "teal", "ui_img/cutscenes/logo_disc_teal.png", { 0.05, 0.70 }, { 0.25, 0.35 }, { 0.45, 0.46 }, 9),
	Disc(2, "amber", "ui_img/cutscenes/logo_disc_amber.png", { 0.50, -0.10 }, { 0.62, 0.20 }, { 0.50, 0.43 }, 11),
	Disc(3, "coral", "ui_img/cutscenes/logo_disc_coral.png", { 0.95, 0.70 }, { 0.75, 0.35 }, { 0.55, 0.46 }, 13),
	Shows{
		Type = "sprite", ID = 4, Name = "sparkle", Pos = { 0.57, 0.40 }, Size = { 0.0234, 0.0417 },
		CanClick = false, CanMask = false, Vis = "sprite", VisImage = "ui_img/cutscenes/sparkle.png",
		Mask = false, UseSpline = 0,
		Timeline = {
			Key{ Frame = 0, Pos = { 0.57, 0.40 }, IsVisible = false, Scale = 0.2, IsAdditive = true },
			Key{ Frame = 13, Pos = { 0.57, 0.40 }, Scale = 0.3, IsAdditive = true, TriggerSound = "achievement" },
			Key{ Frame = 16, Pos = { 0.57, 0.40 }, Scale = 2.0, Rotation = 0.8, IsAdditive = true },
			Key{ Frame = kLastFrame - 1, Pos = { 0.57, 0.40 }, Scale = 0.8, Rotation = 1.6, IsAdditive = true,
			     Color = { 1, 1, 1, 0 } },
			Key{ Frame = kLastFrame, Pos = { 0.57, 0.40 }, IsVisible = false, IsAdditive = true },
		},
	},
}
