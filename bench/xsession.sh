# SPDX-License-Identifier: MIT
# Sourced by the benchmarks that run the programs for real: a work folder and
# a private Xvfb of the given size with openbox, all gone when the script
# ends. Sets `work`, `pids` (append further background processes to it) and
# DISPLAY.
#   start_x_session 1920x1080
start_x_session() {
    work=$(mktemp -d)
    pids=()
    trap stop_x_session EXIT
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 "$1x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    pids+=($!)
    read -r -t 20 -u "$fd" number
    export DISPLAY=":$number"
    openbox >/dev/null 2>&1 &
    pids+=($!)
}

stop_x_session() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
