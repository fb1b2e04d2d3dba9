-- What a customer group does at each moment of its visit: each field is an action set
-- handed to the members (or, for OnServe, to the player's heroine), aimed at the prop named
-- in brackets below. The customer states the actions set carry the group from WAITING
-- ("service") to WORKING ("working"), WAITING_TO_PAY ("paying"), PAID (set by the payment)
-- and DONE, whose entry dissolves the group.
--   OnStart      each member, at its seat: walk there; the seat turns the customer to the table
--   OnArrive     each member, at the table: wait to be served (patience runs meanwhile)
--   OnServe      the heroine, at the table: walk there and use it (delivers the order)
--   OnWorking    each member, at the table: eat and drink for the group's WorkCycle
--   OnPay        the leader: wait to pay until the heroine collects at the cashier
--   OnComplete   each member: walk out of the door and finish
--   OnFailure    each member, when patience ran out: show the storm cloud and leave. The
--                group sets FAILURE again every frame, so this set sets no state but the
--                last: all members together, once they all reached the door, end as DONE.
CustomerLogic = {
	{ Name = "VisitorLogic",
	  OnStart = "go_here",
	  OnArrive = "service",
	  OnServe = "go_here, activate_obj",
	  OnWorking = "working",
	  OnPay = "paying",
	  OnComplete = "go_exit, set_customer[DONE]",
	  OnFailure = "emote[emote_angry, 2], go_exit, sync_group, set_all_customers[DONE]" },
}
