-- The demo's two actors: the player's chef (the heroine: the actor groups "staff", whom the
-- props call, and "self", whom a click on a customer's table sends to serve) and a customer.
Actors = {
	{ Name = "Chef", Groups = "staff, self", BoneRig = "Heroine", WalkSpeed = 1.2,
	  Logic = "scripted_actor[chef_stroll]", CanSave = true, FootstepsSound = "steps" },
	{ Name = "Guest", Groups = "customer", BoneRig = "Customer", Scale = 0.9 },
	-- ---- the demo cat ----
	-- The shop cat wanders about on its own routine and answers a click with sparkles and a meow.
	{ Name = "Cat", Groups = "pet", BoneRig = "Cat", WalkSpeed = 0.8, Logic = "scripted_actor[cat]" },
}
