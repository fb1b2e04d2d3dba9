-- The demo's two actors: the player's chef (the heroine: the actor groups "staff", whom the
-- props call, and "self", whom a click on a customer's table sends to serve) and a customer.
Actors = {
	{ Name = "Chef", Groups = "staff, self", BoneRig = "Heroine", WalkSpeed = 2.4, CanSave = true,
	  FootstepsSound = "steps" },
	-- A customer walks 3.5 tiles a second, the pace its walk cycle's steps cover at its size (no
	-- sliding feet): a party crosses the shop from the door to the furthest chair in under 8 s.
	{ Name = "Guest", Groups = "customer", BoneRig = "Customer", Scale = 0.9, WalkSpeed = 3.5 },
	-- ---- the demo cat ----
	-- The shop cat wanders about on its own routine and answers a click with sparkles and a meow.
	-- Its patience ("wv1_cat") runs down while the day plays; a bowl filled by the staff feeds it.
	{ Name = "Cat", Groups = "pet, cat", BoneRig = "Cat", WalkSpeed = 0.8, Logic = "scripted_actor[cat], wv1_cat" },
	-- ---- the test stage ----
	-- The heroine of the test shop: twice as quick on her feet as the chef, and without a routine
	-- of her own, so that she waits where her last errand left her.
	{ Name = "Heroine", Groups = "staff, self", BoneRig = "Heroine", WalkSpeed = 2.5, CanSave = true },
	-- The test shop's customers: the demo's guests at three times their pace, so that a party is
	-- seated and gone again within seconds.
	{ Name = "BriskGuest", Groups = "customer", BoneRig = "Customer", Scale = 0.9, WalkSpeed = 3.0 },
}
