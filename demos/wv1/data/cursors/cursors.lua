-- Software cursors: each entry gives a cursor of this folder a picture the game draws
-- itself at the mouse position. Offsets are the hotspot in pixels.
Cursors = {
    { Name = "arrow", Image = "cursors/arrow.png", OffsetX = 0, OffsetY = 0 },
}

Settings = {
    ForceCursors = false,
    PreferCursors = false,
}
