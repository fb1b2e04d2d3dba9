-- The word filter over the names that players type.
-- Rule 1: From are whole words (a word is the text between blanks; a trailing "s" is
-- allowed), FromSubstr are replaced wherever they occur; both by To.
-- Rule 2: its From are replaced wherever they occur, by its To.
-- "?" in a pattern stands for any one character. Rules after the second are not used.
Swear = {
    { From = { "darn", "heck", "blast", "drat" }, FromSubstr = { "dagnab", "fiddlesticks" }, To = "-" },
    { From = { "thimblewit", "n?ncompoop" }, To = "***" },
}
