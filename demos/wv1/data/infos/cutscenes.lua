-- Cutscene sections and their actors' lines. Nothing in the demo yet.
Cutscenes = {
}
