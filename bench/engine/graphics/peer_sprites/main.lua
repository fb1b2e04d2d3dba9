-- The sprite bench's frame in a general-purpose engine: 32 x 32 alpha-blended sprites at
-- fixed random positions in a 1366 x 768 window, the texture rotating among `textures`
-- every `run` sprites, then the present and a wait until the frame is drawn. Arguments:
-- sprites textures run [seconds per repetition]. Prints one line per repetition and a
-- last line with the medians (wall time and the main thread's CPU time per sprite):
--   peer_sprites sprites=1000 textures=8 run=1 us_per_sprite=11.7 cpu_us_per_sprite=4.4 ms_per_frame=11.7
-- Run: love bench/engine/graphics/peer_sprites 1000 8 1 (with SDL_VIDEODRIVER=offscreen, the
-- bench's driver); compare.sh beside it runs it alternately with the sprite bench. Positions
-- come from the engine's own generator with the bench's seed: the same spread, not the same
-- picture.
local kWidth, kHeight, kSprite = 1366, 768, 32

local count = tonumber(arg[2]) or 1000
local textureCount = tonumber(arg[3]) or 8
local run = tonumber(arg[4]) or 1
local seconds = tonumber(arg[5]) or 0.5
local repetitions = 5

local textures, positions = {}, {}
local probe

-- The main thread's CPU time in seconds (the rasteriser's own threads not included), as the
-- bench's cpu_ns_per_sprite.
local ffi = require("ffi")
ffi.cdef [[
typedef struct { long tv_sec; long tv_nsec; } peer_timespec;
int clock_gettime(int clock, peer_timespec* now);
]]
local kThreadCpuClock = 3
local now = ffi.new("peer_timespec")
local function ThreadCpuSeconds()
    ffi.C.clock_gettime(kThreadCpuClock, now)
    return tonumber(now.tv_sec) + tonumber(now.tv_nsec) * 1e-9
end

local function MakeTexture(index)
    local data = love.image.newImageData(kSprite, kSprite)
    for y = 0, kSprite - 1 do
        for x = 0, kSprite - 1 do
            data:setPixel(x, y, x * 8 / 255, index * 30 / 255, y * 8 / 255, (0x40 + (x + y) * 2) / 255)
        end
    end
    return love.graphics.newImage(data)
end

local function DrawFrame()
    love.graphics.origin()
    love.graphics.clear(0x20 / 255, 0x30 / 255, 0x40 / 255, 1)
    for i = 0, count - 1 do
        local texture = textures[math.floor(i / run) % textureCount + 1]
        local p = positions[i % #positions + 1]
        love.graphics.draw(texture, p[1], p[2])
    end
    love.graphics.present()
    -- Reading one pixel back waits until every draw before it is done, as the bench's Finish.
    love.graphics.setCanvas(probe)
    love.graphics.points(0.5, 0.5)
    love.graphics.setCanvas()
    probe:newImageData(0, 1, 0, 0, 1, 1)
end

function love.run()
    love.graphics.setBlendMode("alpha")
    for i = 1, textureCount do textures[i] = MakeTexture(i - 1) end
    local random = love.math.newRandomGenerator(20231)
    for i = 1, 4096 do
        positions[i] = {random:random(0, kWidth - kSprite), random:random(0, kHeight - kSprite)}
    end
    probe = love.graphics.newCanvas(1, 1)

    for _ = 1, 10 do DrawFrame() end
    local results, cpu = {}, {}
    for r = 1, repetitions do
        love.event.pump()
        local frames, start, cpuStart = 0, love.timer.getTime(), ThreadCpuSeconds()
        local elapsed = 0
        repeat
            DrawFrame()
            frames = frames + 1
            elapsed = love.timer.getTime() - start
        until elapsed >= seconds
        local perFrame = elapsed / frames
        results[r] = perFrame
        cpu[r] = (ThreadCpuSeconds() - cpuStart) / frames
        io.write(string.format("peer_sprites rep=%d frames=%d ms_per_frame=%.3f us_per_sprite=%.3f cpu_us_per_sprite=%.3f\n",
                               r, frames, perFrame * 1e3, perFrame * 1e6 / count, cpu[r] * 1e6 / count))
    end
    table.sort(results)
    table.sort(cpu)
    local middle = math.floor(repetitions / 2) + 1
    io.write(string.format("peer_sprites sprites=%d textures=%d run=%d us_per_sprite=%.3f cpu_us_per_sprite=%.3f " ..
                           "ms_per_frame=%.3f\n", count, textureCount, run, results[middle] * 1e6 / count,
                           cpu[middle] * 1e6 / count, results[middle] * 1e3))
    io.stdout:flush()
    return function() return 0 end
end
