-- The rigs the demo's actors are drawn with.
BoneRigs = {
	{ Name = "Tall", BaseAnim = "tall_", HeadAnim = "tall_head", HairGroup = "hair", SkinGroup = "arm_l, arm_r, head",
	  TopGroup = "body", LegsGroup = "leg_l, leg_r", DialogNodes = "Head[0,-90]", BubbleNodes = "Top[0,-110]",
	  FloatingTextNodes = "Top[0,-120]" },
	{ Name = "Small", BaseAnim = "small_", HeadAnim = "small_head", SkinGroup = "arm_l, arm_r, head", TopGroup = "body",
	  DialogNodes = "Head[0,-60]", BubbleNodes = "Top[0,-80]", FloatingTextNodes = "Top[0,-90]" },
}
