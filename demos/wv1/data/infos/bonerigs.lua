-- The rigs the demo's actors are drawn with: the figures tools/artgen draws (vanim/), named
-- "<BaseAnim>_<facing>_<animation>", with the parts head, body, pelvis, shadow and the limbs
-- arm_upper_near, arm_lower_near, ... leg_lower_far.
-- BubbleNodes "Top[x,y]": where a bubble over the actor has its tail, from the top left corner
-- of the actor's tile in screen units (1366 x 768 pixels across): half a tile right (0.0117) and
-- a few pixels above the figure's head, the figure drawn at its actor's Scale (the heroine stands
-- 129 pixels tall on the bottom of its tile, the cat 67; a customer at 0.9 sits 105 pixels tall
-- on its chair, where its order bubble shows).
BoneRigs = {
	{ Name = "Heroine", BaseAnim = "heroine", HeadAnim = "heroine_head", SkinGroup = "head",
	  TopGroup = "body, pelvis", LegsGroup = "leg_upper_near, leg_lower_near, leg_upper_far, leg_lower_far",
	  DialogNodes = "Head[0,-90]", BubbleNodes = "Top[0.0117,-0.137]", FloatingTextNodes = "Top[0,-120]" },
	{ Name = "Customer", BaseAnim = "customer", HeadAnim = "customer_head", SkinGroup = "head",
	  TopGroup = "body, pelvis", DialogNodes = "Head[0,-60]", BubbleNodes = "Top[0.0117,-0.1]",
	  FloatingTextNodes = "Top[0,-90]" },
	-- ---- the demo cat ----
	-- The shop cat, drawn from the side (parts head, body, tail, leg_front_near, leg_back_near,
	-- leg_front_far, leg_back_far).
	{ Name = "Cat", BaseAnim = "cat", SkinGroup = "head", TopGroup = "body, tail",
	  BubbleNodes = "Top[0.008,-0.056]", FloatingTextNodes = "Top[0,-80]" },
}
