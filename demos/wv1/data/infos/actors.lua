-- The demo's two actors: the player's chef and a customer.
Actors = {
	{ Name = "Chef", Groups = "staff", BoneRig = "Tall", WalkSpeed = 1.2, HairPost = "_brown",
	  Logic = "idle_look[4]", CanSave = true, FootstepsSound = "steps" },
	{ Name = "Guest", Groups = "customer", BoneRig = "Small", TopPost = "_red", Scale = 0.9 },
}
