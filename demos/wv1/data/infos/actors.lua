-- The demo's two actors: the player's chef (the heroine) and a customer.
Actors = {
	{ Name = "Chef", Groups = "staff", BoneRig = "Heroine", WalkSpeed = 1.2,
	  Logic = "scripted_actor[chef_stroll]", CanSave = true, FootstepsSound = "steps" },
	{ Name = "Guest", Groups = "customer", BoneRig = "Customer", Scale = 0.9 },
}
