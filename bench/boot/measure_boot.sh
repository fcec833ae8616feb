#!/usr/bin/env bash
# Boot to "menu_shown" headless with the release binary, in a data folder whose player has
# answered the consent screen before: wall time and peak memory of the whole process, measured
# with /usr/bin/time -v. Targets: at most 1 s and 100 MB.
#
#   cmake --preset release && cmake --build --preset release -j4
#   bench/boot/measure_boot.sh [binary] [runs]      (default build/release/app/hollowmere, 5)
#
# The run is cut at the first frame count (in steps of 5) whose analytics record holds
# "menu_shown", so the figures include at most a few frames after the menu.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/release/app/hollowmere}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first run answers the consent screen and stores the answers.
"$bin" --headless --frames 400 --data-dir "$work/answered" --input bench/boot/consent_answers.txt >/dev/null 2>&1
grep -q '"menu_shown"' "$work/answered/analytics.jsonl" || { echo "the first run never reached the menu" >&2; exit 1; }
rm -f "$work/answered/analytics.jsonl"

reaches_menu() {  # frames -> 0 when a fresh copy of the answered folder gets to the menu in time
    rm -rf "$work/run" && cp -r "$work/answered" "$work/run"
    "$bin" --headless --frames "$1" --data-dir "$work/run" >/dev/null 2>&1
    grep -q '"menu_shown"' "$work/run/analytics.jsonl" 2>/dev/null
}
frames=5
until reaches_menu "$frames"; do
    frames=$((frames + 5))
    [ "$frames" -le 600 ] || { echo "no menu within 600 frames" >&2; exit 1; }
done

echo "boot to menu_shown within $frames frames; $runs runs of $bin:"
for _ in $(seq "$runs"); do
    rm -rf "$work/run" && cp -r "$work/answered" "$work/run"
    /usr/bin/time -v "$bin" --headless --frames "$frames" --data-dir "$work/run" 2>"$work/time" >/dev/null
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
    echo "  wall $wall   peak $((peak / 1024)) MB"
done
