-- The shop's front as a room of three layers, for the video editor's import (F8): the door
-- sprite with its default image, the lamp's light (not a picture, left out) and the wall.
Info = { Width = 1366, Height = 768 }
Layers = {
  { Name = "Door[sprite:door]", X = 600, Y = 300, Width = 166, Height = 300 },
  { Name = "Lamp[light]", X = 100, Y = 100, Width = 64, Height = 64 },
  { Name = "Wall", Image = "wall.png", X = 0, Y = 0, Width = 1366, Height = 768 },
}
