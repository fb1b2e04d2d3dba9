-- No scripted actors in the demo.
LogicScript = {}
