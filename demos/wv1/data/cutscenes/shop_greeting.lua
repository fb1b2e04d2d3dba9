-- A character cutscene: a visitor walks up to the counter, the baker waves and greets her,
-- she answers and walks out again. The actors are the characters of character/baker.lua and
-- character/visitor.lua; positions are pixels of the 800 x 600 screen (an element's top left),
-- both standing with their feet on the line y = 572.
Cutscene =
{
	Actors = { "visitor", "baker" },
}

visitor =
{
	Type = "character",
	FromData = "visitor",
	Frames =
	{
		{ SetAnimation = "walk", From = { 80, 340 }, To = { 300, 340 }, MoveSpeed = 0.4, TriggerEvent = "arrived" },
		{ SetAnimation = "stand", TriggerAudio = "sounds/coin1.ogg" },
		{ DelayEvent = "greeted", SetAnimation = "chat", Duration = 1.5, TriggerEvent = "answered" },
		{ SetAnimation = "walk", To = { 80, 340 }, MoveSpeed = 0.4, Flip = true, TriggerEvent = "left", ToDelete = true },
	},
}

baker =
{
	Type = "character",
	FromData = "baker",
	Frames =
	{
		{ SetAnimation = "stand", From = { 520, 396 } },
		{ DelayEvent = "arrived", SetAnimation = "wave" },
		{ DelayAnimation = true, SetAnimation = "talk", Duration = 1.5, TriggerEvent = "greeted" },
		{ DelayEvent = "left", SetAnimation = "stand", TriggerEvent = "closed" },
	},
}
