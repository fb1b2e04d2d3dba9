-- No render groups in the demo.
RenderGroups = {}
