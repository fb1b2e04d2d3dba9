-- No event actions in the demo.
EventActions = {}
