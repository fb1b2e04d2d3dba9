-- The rigs the demo's actors are drawn with: the figures tools/artgen draws (vanim/), named
-- "<BaseAnim>_<facing>_<animation>", with the parts head, body, pelvis, shadow and the limbs
-- arm_upper_near, arm_lower_near, ... leg_lower_far.
BoneRigs = {
	{ Name = "Heroine", BaseAnim = "heroine", HeadAnim = "heroine_head", SkinGroup = "head",
	  TopGroup = "body, pelvis", LegsGroup = "leg_upper_near, leg_lower_near, leg_upper_far, leg_lower_far",
	  DialogNodes = "Head[0,-90]", BubbleNodes = "Top[0,-110]", FloatingTextNodes = "Top[0,-120]" },
	{ Name = "Customer", BaseAnim = "customer", HeadAnim = "customer_head", SkinGroup = "head",
	  TopGroup = "body, pelvis", DialogNodes = "Head[0,-60]", BubbleNodes = "Top[0,-80]",
	  FloatingTextNodes = "Top[0,-90]" },
	-- ---- the demo cat ----
	-- The shop cat, drawn from the side (parts head, body, tail, leg_front_near, leg_back_near,
	-- leg_front_far, leg_back_far).
	{ Name = "Cat", BaseAnim = "cat", SkinGroup = "head", TopGroup = "body, tail",
	  BubbleNodes = "Top[0,-70]", FloatingTextNodes = "Top[0,-80]" },
}
