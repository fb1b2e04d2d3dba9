-- How the walk-in customer goes through the shop: sits, waits, pays and leaves.
CustomerLogic =
{
	{
		Name = "walkin_logic",
		OnArrive = "set[table], go_here",
		OnWorking = "working",
		OnPay = "go_cashier, paying",
		OnComplete = "go_exit, remove_actor",
		OnFailure = "go_exit, remove_actor",
	},
}
