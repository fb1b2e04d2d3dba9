-- The shop sign's scene, played by the "ShopSign" decoration (infos/decos.lua): a wooden
-- sign with a teacup hangs still while a butterfly circles it twice on a closed spline
-- (turning to face its way), and half way round a sparkle flashes on the cup. The scene's
-- centre (0.5, 0.5) is the decoration's foot; authored at 1366 x 768, so one pixel is 1/1366
-- across and 1/768 down. 240 frames at 30 a second: 8 s, looping.

-- A key with every field written out (the loader reports keys it misses).
local function Key(k)
	return {
		Frame = k.Frame, Pos = k.Pos, Scale = k.Scale or 1, Rotation = k.Rotation or 0,
		Color = k.Color or { 1, 1, 1, 1 }, IsVisible = k.IsVisible ~= false,
		IsAdditive = k.IsAdditive or false, IsFlipped = k.IsFlipped or false,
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
	Looping = true, CanSkip = false, DisableMask = true, ContainAudio = false,
	TotalMin = { 0.40, 0.36 }, TotalMax = { 0.60, 0.52 },
	AbsoluteRes = false, ConvertTopLeft = false,
}

-- The butterfly's loop round the sign: eight points, 15 frames apart, twice.
local loop = {
	{ 0.560, 0.455 }, { 0.545, 0.405 }, { 0.500, 0.385 }, { 0.455, 0.405 },
	{ 0.440, 0.455 }, { 0.455, 0.490 }, { 0.500, 0.500 }, { 0.545, 0.490 },
}
local butterflyKeys = {}
for lap = 0, 1 do
	for i = 1, #loop do
		local p = loop[i]
		-- Flying right to left over the top (points 1-4), left to right under it (5-8).
		butterflyKeys[#butterflyKeys + 1] = Key{
			Frame = lap * 120 + (i - 1) * 15, Pos = p, IsFlipped = i > 4,
			Rotation = (i <= 4) and -0.2 or 0.2,
		}
	end
end
butterflyKeys[#butterflyKeys + 1] = Key{ Frame = 239, Pos = loop[1] }

VideoObjects = {
	Shows{
		Type = "sprite", ID = 0, Name = "sign", Pos = { 0.5, 0.458 }, Size = { 0.0937, 0.0833 },
		CanClick = false, CanMask = false, Vis = "sprite", VisImage = "ui_img/cutscenes/sign_board.png",
		Mask = false, UseSpline = 0,
		Timeline = {
			Key{ Frame = 0, Pos = { 0.5, 0.458 } },
			Key{ Frame = 239, Pos = { 0.5, 0.458 } },
		},
	},
	Shows{
		Type = "sprite", ID = 1, Name = "sparkle", Pos = { 0.5, 0.46 }, Size = { 0.0234, 0.0417 },
		CanClick = false, CanMask = false, Vis = "sprite", VisImage = "ui_img/cutscenes/sparkle.png",
		Mask = false, UseSpline = 0,
		Timeline = {
			Key{ Frame = 0, Pos = { 0.5, 0.46 }, IsVisible = false, Scale = 0.2, IsAdditive = true },
			Key{ Frame = 110, Pos = { 0.5, 0.46 }, IsVisible = true, Scale = 0.2, IsAdditive = true,
			     Color = { 1, 1, 1, 0 } },
			Key{ Frame = 120, Pos = { 0.5, 0.46 }, Scale = 1.4, Rotation = 0.8, IsAdditive = true },
			Key{ Frame = 135, Pos = { 0.5, 0.46 }, Scale = 0.6, Rotation = 1.6, IsAdditive = true,
			     Color = { 1, 1, 1, 0 } },
			Key{ Frame = 136, Pos = { 0.5, 0.46 }, IsVisible = false, Scale = 0.2, IsAdditive = true },
			Key{ Frame = 239, Pos = { 0.5, 0.46 }, IsVisible = false, Scale = 0.2, IsAdditive = true },
		},
	},
	Shows{
		Type = "sprite", ID = 2, Name = "butterfly", Pos = loop[1], Size = { 0.0234, 0.0417 },
		CanClick = false, CanMask = false, Vis = "sprite", VisImage = "ui_img/cutscenes/butterfly.png",
		Mask = false, UseSpline = 2,
		Timeline = butterflyKeys,
	},
}
