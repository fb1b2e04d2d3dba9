-- The states of the demo props and the action sets they run. Target names the actor group
-- whose actor comes to use the prop after a click; OnUse is what that actor does there.
PropStates = {
	-- The tea counter. The chef walks to it and works ActivationTime seconds; meanwhile the
	-- counter brews, then shows the cup, bounces and sparkles.
	{ Name = "CounterIdle", PropAnim = "idle", Target = "staff", OnUse = "go_here, activate_obj",
	  ActivationTime = 2.5, ActivationAnim = "work", ActivationSFX = "button_over",
	  OnActivate = "set_state[CounterBrewing]" },
	{ Name = "CounterBrewing", PropAnim = "brewing", OnActivateComplete = "set_state[CounterReady]" },
	{ Name = "CounterReady", PropAnim = "ready",
	  OnEnterState = "bounce_animate, attach_item[Tea], play_fx[sparkle_burst]",
	  OnClick = "give_attached_item, set_state[CounterIdle]" },
	-- The shelf: stocked only while the till is open.
	{ Name = "ShelfEmpty", PropAnim = "empty", OnClick = "check_flag[till_open], set_state[ShelfStocked]" },
	{ Name = "ShelfStocked", PropAnim = "stocked", Target = "staff", OnUse = "go_here, activate_obj",
	  ActivationTime = 1, ActivationAnim = "work", OnActivateComplete = "give_item[Cake], set_state[ShelfEmpty]" },
	{ Name = "TableFree", PropAnim = "table_free" },
	{ Name = "TableTaken", PropAnim = "table_taken", WaitAnim = "sit_wait" },
	{ Name = "SeatFree", PropAnim = "seat" },
	{ Name = "TakeoutFree", PropAnim = "free" },
	-- The cashier: the chef opens the till, which raises the level flag the shelf waits for.
	{ Name = "CashierIdle", PropAnim = "idle", Target = "staff", OnUse = "go_here, activate_obj",
	  ActivationTime = 1, ActivationAnim = "work", OnActivate = "set_state[CashierPaying]" },
	{ Name = "CashierPaying", PropAnim = "busy", ServiceSFX = "button_press",
	  OnActivateComplete = "set_flag[till_open], set_state[CashierIdle]" },
	-- ---- props with a logic ----
	-- The tea shelf: one packet a visit while any are left.
	{ Name = "TeaShelfStocked", PropAnim = "stocked", Target = "staff", OnUse = "go_here, activate_obj",
	  ActivationTime = 1, ActivationAnim = "work", OnActivateComplete = "give_item[Tea]" },
	-- The crate: unpacking it fills the tea shelf.
	{ Name = "TeaCrateIdle", PropAnim = "idle", Target = "staff", OnUse = "go_here, activate_obj",
	  ActivationTime = 2, ActivationAnim = "work" },
	-- The kiln: the firing states outlast the kiln's ten seconds, so the kiln ends the visit
	-- itself; a visit cut short leaves it cold or warm by the half it reached.
	{ Name = "KilnCold", PropAnim = "cold", Target = "staff", OnUse = "go_here, activate_obj",
	  ActivationTime = 30, ActivationAnim = "work" },
	{ Name = "KilnWarm", PropAnim = "warm", Target = "staff", OnUse = "go_here, activate_obj",
	  ActivationTime = 30, ActivationAnim = "work" },
	{ Name = "KilnFiringLow", PropAnim = "firing", ActivationTime = 30, ActivationAnim = "work", CanInterrupt = true },
	{ Name = "KilnFiringHigh", PropAnim = "firing", ActivationTime = 30, ActivationAnim = "work", CanInterrupt = true },
	{ Name = "KilnDone", PropAnim = "done", OnEnterState = "bounce_animate, play_fx[sparkle_burst]" },
	-- ---- payment ----
	{ Name = "PaymentDeskIdle", PropAnim = "idle", Target = "staff", OnUse = "go_here, activate_obj",
	  ActivationTime = 1, ActivationAnim = "work" },
	-- ---- the shop before the day ----
	-- The brass counter: as the tea counter, with a shorter brew.
	{ Name = "CounterDeluxeIdle", PropAnim = "idle", Target = "staff", OnUse = "go_here, activate_obj",
	  ActivationTime = 1.5, ActivationAnim = "work", ActivationSFX = "button_over",
	  OnActivate = "set_state[CounterDeluxeBrewing]" },
	{ Name = "CounterDeluxeBrewing", PropAnim = "brewing", OnActivateComplete = "set_state[CounterDeluxeReady]" },
	{ Name = "CounterDeluxeReady", PropAnim = "ready",
	  OnEnterState = "bounce_animate, attach_item[Tea], play_fx[sparkle_burst]",
	  OnClick = "give_attached_item, set_state[CounterDeluxeIdle]" },
	-- The menu spot's products: the staff fetch a slice of cake or a scone.
	{ Name = "CakeStandStocked", PropAnim = "stocked", Target = "staff", OnUse = "go_here, activate_obj",
	  ActivationTime = 1, ActivationAnim = "work", OnActivateComplete = "give_item[Cake]" },
	{ Name = "SconeBasketStocked", PropAnim = "stocked", Target = "staff", OnUse = "go_here, activate_obj",
	  ActivationTime = 1, ActivationAnim = "work", OnActivateComplete = "give_item[Scone]" },
	-- ---- the shop cat ----
	-- Filling a bowl: the cat stops whatever it does (a hungry cat its yowling) and is fed.
	{ Name = "CatFoodBowlIdle", PropAnim = "food", Target = "staff", OnUse = "go_here, activate_obj",
	  ActivationTime = 1, ActivationAnim = "work", OnActivateComplete = "@Cat, *halt*, reset_cat_patience" },
	{ Name = "CatWaterBowlIdle", PropAnim = "water", Target = "staff", OnUse = "go_here, activate_obj",
	  ActivationTime = 1, ActivationAnim = "work", OnActivateComplete = "@Cat, *halt*, reset_cat_patience" },
	-- The gift box does nothing of its own: the prop-menu mode answers a click on it.
	{ Name = "GiftBoxIdle", PropAnim = "idle" },
}
