-- No events in the demo.
Events = {}
