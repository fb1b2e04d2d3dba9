-- The list bench's table in a general-purpose engine: four columns under a header row, 1,000
-- rows scrolling one row a frame, in a 1366 x 768 window. As our list draws this table (no
-- row backgrounds, no lines, no images: nothing but the cells' texts), every cell is one
-- text, white, DejaVu Sans at 16 pixels, centred in its column and in its row. The geometry
-- is the bench panel's: the list at 0.1, 0.1 of the screen, 0.6 x 0.8 of it; columns 0.15,
-- 0.12, 0.12 and 0.18 of the screen's width, 0.005 apart; rows as our list lays them out at
-- this font (35.6 pixels high, 5 apart). A frame: clear, the table, the present, then a
-- wait until the frame is drawn. Arguments: [rows drawn, the header included (the bench's
-- visible_rows; default 15)] [seconds per repetition]. Prints one line per repetition and a
-- last line with the medians (main-thread CPU time of the whole frame per row drawn, and the
-- frame's wall time):
--   peer_list visible_rows=15 us_per_visible_row=30.1 frame_cpu_us=451.5 frame_wall_us=1200.3
-- Run: love bench/engine/ui/list/peer_list 15 (with SDL_VIDEODRIVER=offscreen, the bench's
-- driver); compare.sh beside it runs it alternately with the list bench.
local kWidth, kHeight = 1366, 768
local kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
local kFontPixels = 16
local kRowCount = 1000
local kListX, kListY = 0.1 * kWidth, 0.1 * kHeight
local kColumnWidths = {0.15 * kWidth, 0.12 * kWidth, 0.12 * kWidth, 0.18 * kWidth}
local kColumnSpacing = 0.005 * kWidth
local kRowHeight = 35.64
local kRowSpacing = 5
local kTitles = {"Item", "Stock", "Price", "Colour"}

local visibleRows = tonumber(arg[2]) or 15
local seconds = tonumber(arg[3]) or 0.5
local repetitions = 5

local rows, columnX = {}, {}
local font, probe, textTop
local first = 0

-- The main thread's CPU time in seconds (the rasteriser's own threads not included), as the
-- bench's frame_cpu_us_per_visible_row.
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

-- The engine reads files from its own folders only: the system's font comes in as bytes.
local function LoadFont()
    local file = io.open(kFontFile, "rb")
    if not file then return nil end
    local bytes = file:read("*a")
    file:close()
    return love.graphics.newFont(love.filesystem.newFileData(bytes, "DejaVuSans.ttf"), kFontPixels)
end

local function DrawRow(cells, y)
    for c = 1, 4 do
        love.graphics.printf(cells[c], columnX[c], y + textTop, kColumnWidths[c], "center")
    end
end

local function DrawFrame()
    first = (first + 1) % (kRowCount - visibleRows)
    love.graphics.origin()
    love.graphics.clear(0x20 / 255, 0x30 / 255, 0x40 / 255, 1)
    love.graphics.setColor(1, 1, 1, 1)
    DrawRow(kTitles, kListY)
    for i = 1, visibleRows - 1 do
        DrawRow(rows[first + i], kListY + i * (kRowHeight + kRowSpacing))
    end
    love.graphics.present()
    -- Reading one pixel back waits until every draw before it is done, as the bench's Finish.
    love.graphics.setCanvas(probe)
    love.graphics.points(0.5, 0.5)
    love.graphics.setCanvas()
    probe:newImageData(0, 1, 0, 0, 1, 1)
end

function love.run()
    font = LoadFont()
    if not font then
        io.write("peer_list: cannot read " .. kFontFile .. "\n")
        return function() return 1 end
    end
    love.graphics.setFont(font)
    textTop = (kRowHeight - font:getHeight()) / 2
    local x = kListX
    for c = 1, 4 do
        columnX[c] = x
        x = x + kColumnWidths[c] + kColumnSpacing
    end
    for row = 1, kRowCount do
        rows[row] = {"Thimble " .. row, tostring(row % 97), (row % 13) .. ".50", row % 2 == 1 and "gold" or "silver"}
    end
    probe = love.graphics.newCanvas(1, 1)

    for _ = 1, 10 do DrawFrame() end
    local wall, cpu = {}, {}
    for r = 1, repetitions do
        love.event.pump()
        local frames, start, cpuStart = 0, love.timer.getTime(), ThreadCpuSeconds()
        local elapsed = 0
        repeat
            DrawFrame()
            frames = frames + 1
            elapsed = love.timer.getTime() - start
        until elapsed >= seconds
        wall[r] = elapsed / frames
        cpu[r] = (ThreadCpuSeconds() - cpuStart) / frames
        io.write(string.format("peer_list rep=%d frames=%d us_per_visible_row=%.3f frame_cpu_us=%.1f frame_wall_us=%.1f\n",
                               r, frames, cpu[r] * 1e6 / visibleRows, cpu[r] * 1e6, wall[r] * 1e6))
    end
    table.sort(wall)
    table.sort(cpu)
    local middle = math.floor(repetitions / 2) + 1
    io.write(string.format("peer_list visible_rows=%d us_per_visible_row=%.3f frame_cpu_us=%.1f frame_wall_us=%.1f\n",
                           visibleRows, cpu[middle] * 1e6 / visibleRows, cpu[middle] * 1e6, wall[middle] * 1e6))
    io.stdout:flush()
    return function() return 0 end
end
