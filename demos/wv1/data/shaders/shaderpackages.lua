-- Shader packages: name = { [pass] = { fragment = shader file title, parameter = value } }.
-- Parameters are numbers or tables of 1, 2 or 4 numbers; they are the package's defaults.
ShaderPackages = {
	DefaultFontOutline = {
		[1] = {
			fragment = "fontoutline",
			outline_color = { 0, 0, 0, 1 },
			fill_color = { 1, 1, 1, 1 },
		},
	},
	DefaultFontFill = {
		[1] = {
			fragment = "fontfill",
			outline_color = { 0, 0, 0, 1 },
			fill_color = { 1, 1, 1, 1 },
		},
	},
	solid_color = {
		[1] = {
			fragment = "solid_color",
			solid_color = { 1, 1, 1, 1 },
		},
	},
	-- The fade of the level-event popup's banner.
	variable_alpha = {
		[1] = {
			fragment = "variable_alpha",
			alpha_mul = 1,
		},
	},
	-- Grey pictures: the upgrade shop's tags the player cannot afford, the new player's
	-- pictures other players took.
	desaturate = {
		[1] = {
			fragment = "desaturate",
		},
	},
	-- The glowing outline of the achievements won since the trophy room was last open.
	diffuse_blur = {
		[1] = {
			fragment = "diffuse_blur",
			outline_size = 2,
			outline_color = { 0.85, 1, 0.85, 1 },
			alpha_mul = 4,
		},
	},
}
