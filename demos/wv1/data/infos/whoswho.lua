-- No who's-who pages in the demo.
Whoswho = {}
