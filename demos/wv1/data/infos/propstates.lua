-- The props' states: the counter works for 1.5 s and hands over its item; the cashier
-- takes 0.5 s; the table and the seat wait.
PropStates =
{
	{ Name = "counter_ready", Target = "self", OnUse = "go_here, activate_obj", ActivationTime = 1.5, ActivationAnim = "work", OnActivateComplete = "give_item" },
	{ Name = "cashier_idle", Target = "self", OnUse = "go_here, activate_obj", ActivationTime = 0.5, ActivationAnim = "work" },
	{ Name = "table_idle" },
	{ Name = "seat_idle" },
}
