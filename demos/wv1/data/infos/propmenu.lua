-- No prop menu in the demo.
PropMenu = {}
