-- Mabel, who runs the shop, and the knitter, the demo's customer.
Actors =
{
	{ Name = "mabel", Groups = "self, staff", BoneRig = "mabel_rig", WalkSpeed = 2.5 },
	{ Name = "knitter", Groups = "customer", BoneRig = "customer_rig", WalkSpeed = 1.5 },
}
