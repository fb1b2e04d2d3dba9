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
}
