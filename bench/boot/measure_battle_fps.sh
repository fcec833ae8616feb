#!/usr/bin/env bash
# Frames per second in the window during a battle of about 500 units and more: a first run
# answers the consent screen (as consent_answers.txt) and leaves a saved game, whose energy is
# then raised to 9999 (5 energy a zombie); the window then starts level 1 from the menu and taps
# the town's west side every other frame (bench/boot/horde_taps.txt), so the horde grows by
# about 30 zombies a second up to 800 and more. The game's own --frame-stats lines (one a second:
# fps, median and slowest frame, the busy time and its drawing parts, figures drawn, living
# units) are kept for the seconds with at least `units` living units; the medians of those
# seconds are printed per run. Target: 60 fps at 500 units.
#
# Under a virtual display with Mesa's software OpenGL:
#   cmake --preset release && cmake --build --preset release -j 2 --target hollowmere
#   bench/boot/measure_battle_fps.sh [binary] [runs] [units]   (build/release/app/hollowmere, 3, 500)
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/release/app/hollowmere}
runs=${2:-3}
units=${3:-500}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" --headless --frames 200 --data-dir "$work/answered" --input bench/boot/consent_answers.txt >/dev/null 2>&1
save="$work/answered/savedgames/autosave.savedgame"
[ -f "$save" ] || { echo "the first run left no saved game" >&2; exit 1; }
# The saved game's energy is a length-prefixed text after its key.
python3 - "$save" <<'PY'
import sys
path = sys.argv[1]
data = open(path, "rb").read()
key = b"SKERROW__GLOBALS_VARIABLES_currency_energy"
at = data.find(key)
if at < 0 or data[at + len(key)] != 6:
    sys.exit("the saved game holds no energy in the form expected")
value = at + len(key) + 5  # record kind and object id, then the text's length
length = data[value]
open(path, "wb").write(data[:value] + bytes([4]) + b"9999" + data[value + 1 + length:])
PY

echo "$bin, $runs runs, seconds with at least $units living units (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
for run in $(seq "$runs"); do
    rm -rf "$work/run" && cp -r "$work/answered" "$work/run"
    xvfb-run -a -s "-screen 0 1280x800x24" "$bin" --frames 3000 --frame-stats --data-dir "$work/run" \
        --input bench/boot/horde_taps.txt 2>/dev/null >"$work/stats" || true
    awk -v units="$units" -v run="$run" '
        /^frames .* units$/ {
            n = $(NF - 1) + 0
            if (n < units) next
            fps[++k] = $3 + 0; busy[k] = $13 + 0; most = n > most ? n : most
        }
        function median(a, k,   i, j, t) {
            for (i = 2; i <= k; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return a[int((k + 1) / 2)]
        }
        END {
            if (k == 0) { printf "  run %d: never %d living units\n", run, units; exit }
            printf "  run %d: %d seconds, up to %d units: %.1f fps median, busy %.1f ms median (of 16.7)\n",
                   run, k, most, median(fps, k), median(busy, k)
        }' "$work/stats"
done
