# Sourced by the scripts that watch the game at its idle main menu (needs `root`, the
# checkout, and `build`, the build folder). game_at_menu HOME starts the built game on a
# virtual X server (1366 x 768 x 24) with HOME as its data home, as a player runs it, waits
# until the menu is entered and has settled, and sets `xvfb` to the server wrapper's process
# id and `game` to the game's. Fails when the menu never came.
game_at_menu() {
    local home="$1" log=""
    (cd "$root/demos/wv1/data" &&
        exec env XDG_DATA_HOME="$home" xvfb-run -a -s "-screen 0 1366x768x24" "$build/demos/wv1/wv1" >/dev/null 2>&1) &
    xvfb=$!
    for _ in $(seq 1 600); do
        log="$(find "$home" -name '*.log' 2>/dev/null | head -1)"
        if [[ -n "$log" ]] && grep -q "Entering game state menu" "$log"; then break; fi
        sleep 0.1
    done
    if [[ -z "$log" ]] || ! grep -q "Entering game state menu" "$log"; then
        echo "the menu never came" >&2
        return 1
    fi
    game="$(pgrep -P "$xvfb" -x wv1)"
    sleep 5  # the menu's music and scene start; the window is then idle
}
