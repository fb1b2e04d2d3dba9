-- The same window as the list bench: 1366 x 768, no vertical sync, nothing but graphics.
function love.conf(t)
    t.identity = "peer_list"
    t.window.title = "peer list"
    t.window.width = 1366
    t.window.height = 768
    t.window.vsync = 0
    t.window.resizable = false
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.video = false
    t.modules.touch = false
end
