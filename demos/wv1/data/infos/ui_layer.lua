-- Panel layers, bottom to top: room, game_ui, game_overlay, game_message, menu,
-- menu_message, system. A shown panel goes above the panels of lower layers and below
-- those of higher ones; panels not listed here go on top.
-- Each entry: { Panel = "<panel name>", Layer = "<layer keyword>" }
UILayer = {
}
