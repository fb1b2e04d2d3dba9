-- What a visiting group does at each moment of its visit.
CustomerLogic = {
	{ Name = "VisitorLogic", OnStart = "go_prop[Counter]", OnArrive = "wait_order", OnPresent = "show_order",
	  OnServe = "go_prop[Table]", OnPay = "go_prop[Cashier]", OnComplete = "go_exit", OnFailure = "go_exit" },
}
