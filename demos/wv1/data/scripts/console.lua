-- The console's start-up script. The application runs three lines through the console:
-- "OnStartUp()" and "SetupLanguage('<language>')" while the graphics start, and
-- "ReloadGame()" once they have.

Console =
{
	TextHeight = 0.35,
	BackgroundHeight = 0.45,
}

function OnStartUp()
	LOG("Console: start-up")
end

function SetupLanguage(language)
	LOG("Console: language " .. language)
end

function ReloadGame()
	LOG("Console: game loaded")
end
