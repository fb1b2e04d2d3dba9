-- The first day's shop: the demo shop (level/demo_01.lua: the same walls, door, tea counter,
-- shelf, tea shelf with its crate, kiln, cashier, payment desk, three table groups "table_1"
-- to "table_3" and take-out table, and the menu spot's cake stand right of the kiln), with the
-- shop cat's two bowls in the back left corner, left of the tea counter: the food bowl
-- "cat_foodbowl_01" and the water bowl "cat_foodbowl_03", and the cat in front of them. The
-- heroine and the cat stand on the basic waypoints the stage's Actors name for them
-- (infos/stages.lua, level/stage_1_wp.lua). The demo shop's file runs first; the cat's
-- objects follow its own.
dofile("level/demo_01.lua")

-- ---- the shop cat ----
local objs = WVH.Objs
objs[#objs + 1] = { Type = "PROP", Data = "cat_foodbowl_01", x = 3, y = 7 }
objs[#objs + 1] = { Type = "PROP", Data = "cat_foodbowl_03", x = 5, y = 7 }
objs[#objs + 1] = { Type = "ACTOR", Data = "Cat", x = 4, y = 9 }
