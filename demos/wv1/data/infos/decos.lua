-- No decorations in the demo stage yet.
Decos = {}
