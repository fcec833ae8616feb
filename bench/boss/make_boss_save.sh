#!/bin/sh
# Makes a data folder whose player stands at level 10, the boss level, for boss_reveal.txt:
#
#   bench/boss/make_boss_save.sh build/release/app/hollowmere /tmp/hm-boss
#   xvfb-run -a build/release/app/hollowmere --frames 480 --data-dir /tmp/hm-boss \
#       --input bench/boss/boss_reveal.txt --screenshot /tmp/boss.png
#
# It starts from the champion's save (level 6, bench/champion/make_champion_save.sh) and moves
# the mirrored progress on to level 10, keeping the later run time that makes the start take it.
set -eu
bin=${1:?usage: make_boss_save.sh GAME_BINARY DATA_DIR}
dir=${2:?usage: make_boss_save.sh GAME_BINARY DATA_DIR}
cd "$(dirname "$0")/../.."
bench/champion/make_champion_save.sh "$bin" "$dir"
python3 - "$dir/prefs.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE prefs SET value = '9' WHERE key = 'SKERROW__GLOBALS_VARIABLES_location_index'")
db.commit()
PY
