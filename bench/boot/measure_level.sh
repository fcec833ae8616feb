#!/usr/bin/env bash
# A headless first level, from the main menu to the result screen, with the release binary:
# bench/boot/win_first_level.txt answers the consent screen, starts level 1 from the menu and
# wins it. The frame where the menu shows ("menu_shown") and the frame where the result screen
# opens (the "level_completed" route) are found first, each as the first run length whose
# analytics record holds it (the headless run repeats itself but for the town's generation,
# which takes slices of real time, so a busy machine may move them by a few frames); then each
# run length is timed `runs` times and the medians give the wall time from the menu to the
# result screen.
# Target: under 2 s.
#
#   cmake --preset release && cmake --build --preset release -j 2 --target hollowmere
#   bench/boot/measure_level.sh [binary] [runs]      (default build/release/app/hollowmere, 5)
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/release/app/hollowmere}
runs=${2:-5}
script=bench/boot/win_first_level.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
menu='"menu_shown"'
result='"route":"level_completed","route.action":"open"'

run() {  # frames -> a fresh first run of that many frames in $work/run
    rm -rf "$work/run"
    "$bin" --headless --frames "$1" --data-dir "$work/run" --input "$script" >/dev/null 2>&1
}
reached() {  # frames pattern -> 0 when a run of that many frames records the pattern
    run "$1"
    grep -qF "$2" "$work/run/analytics.jsonl" 2>/dev/null
}
first_frame() {  # pattern limit -> the first run length that records the pattern
    local low=1 high=$2
    reached "$high" "$1" || { echo "no $1 within $high frames" >&2; exit 1; }
    while [ "$low" -lt "$high" ]; do
        local mid=$(((low + high) / 2))
        if reached "$mid" "$1"; then high=$mid; else low=$((mid + 1)); fi
    done
    echo "$low"
}
median_ms() {  # frames -> the median wall milliseconds of $runs runs of that length
    local times=()
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        run "$1"
        end=$(date +%s%N)
        times+=($(((end - start) / 1000000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

menu_frame=$(first_frame "$menu" 1000)
result_frame=$(first_frame "$result" 8000)
menu_ms=$(median_ms "$menu_frame")
result_ms=$(median_ms "$result_frame")
echo "$bin, $runs runs each (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
echo "  main menu at frame $menu_frame: ${menu_ms} ms from start (median)"
echo "  result screen at frame $result_frame: ${result_ms} ms from start (median)"
awk -v ms=$((result_ms - menu_ms)) 'BEGIN { printf "  main menu to result screen: %.2f s (target 2 s: %.2f of it)\n", ms / 1000, ms / 2000 }'
