-- The states of the demo props and the action sets they run.
PropStates = {
	{ Name = "CounterIdle", PropAnim = "counter_idle", Target = "chef", OnClick = "activate_obj[]",
	  OnUse = "go_here, activate_obj" },
	{ Name = "CounterServing", PropAnim = "counter_busy", ActivationTime = 2.5, ActivationAnim = "serve",
	  OnActivateComplete = "set_state[CounterIdle]", ActivationSFX = "ding" },
	{ Name = "TableFree", PropAnim = "table_free" },
	{ Name = "TableTaken", PropAnim = "table_taken", WaitAnim = "sit_wait" },
	{ Name = "SeatFree", PropAnim = "seat" },
	{ Name = "CashierIdle", PropAnim = "cashier_idle", Target = "chef", OnUse = "go_here, activate_obj" },
	{ Name = "CashierPaying", PropAnim = "cashier_busy", ActivationTime = 1, ServiceSFX = "till",
	  OnActivateComplete = "set_state[CashierIdle]" },
}
