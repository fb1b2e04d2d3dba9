-- No story pages in the demo.
OurStories = {}
