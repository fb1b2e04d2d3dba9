-- The demo stage's decorations: things that only look. Each shows the visuals its record names,
-- standing with its bottom centre on the middle of its tile's lower edge, at Scale.
Decos = {
	-- A potted plant with a soft shadow under it.
	{ Name = "Plant", Sprite = "ui_img/decos/deco_plant.png", ShadowSprite = "ui_img/decos/deco_plant_shadow.png",
	  Scale = 0.5 },
	-- A standing lamp whose light breathes; it glows for 2 s when it is clicked.
	{ Name = "Lamp", VAnim = "deco_lamp", Scale = 0.5 },
	-- The shop's sign on the back wall: a keyframed scene (cutscenes/shop_sign.lua) of a
	-- butterfly circling the sign, a sparkle on its cup every 8 s.
	{ Name = "ShopSign", Cutscene = "shop_sign", Scale = 1 },
}
