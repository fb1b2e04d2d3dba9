-- The actors' rigs: the prefix of their animations and where bubbles and texts sit.
BoneRigs =
{
	{ Name = "mabel_rig", BaseAnim = "mabel", BubbleNodes = "top[0,-0.2]", DialogNodes = "top[0,-0.22]", FloatingTextNodes = "center[0,-0.1]" },
	{ Name = "customer_rig", BaseAnim = "customer", BubbleNodes = "top[0,-0.18]" },
}
