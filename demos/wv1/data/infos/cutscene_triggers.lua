-- Which cutscene plays at which moment of which stage. Nothing in the demo yet.
CutsceneTriggers = {
}
