-- Named logical screen sizes. A preset name on the command line ("hd", "tablet", ...) sets
-- the size the game draws at; the game picks the preset that best fits a screen.
-- Platform and UIPostCat are lists of names separated by "," or "|".
Resolutions = {
    { Name = "hd",        Width = 1366, Height = 768,  UIPostCat = "wide",   Platform = "pc" },
    { Name = "fullhd",    Width = 1920, Height = 1080, UIPostCat = "wide",   Platform = "pc",
      PlayspaceScale = 1.40625 },
    { Name = "wide1360",  Width = 1360, Height = 768,  UIPostCat = "wide",   Platform = "pc" },
    { Name = "classic",   Width = 1024, Height = 768,  UIPostCat = "tablet", Platform = "pc|tablet" },
    { Name = "tablet",    Width = 1368, Height = 912,  UIPostCat = "tablet", Platform = "tablet",
      PlayspaceOffsetY = 0.02 },
    { Name = "small",     Width = 800,  Height = 600,  UIPostCat = "tablet", Platform = "pc" },
}
