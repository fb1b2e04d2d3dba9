-- No help pages in the demo.
Help = {}
