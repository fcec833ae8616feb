#!/bin/sh
# Makes a data folder whose player stands at level 6 with the champion at rank 1 and eight
# champion items (three Iron Swords and three Iron Helms of rank 1, a rank 2 Skull Helm and Iron
# Boots), for the scripts of bench/champion:
#
#   bench/champion/make_champion_save.sh build/release/app/hollowmere /tmp/hm-champion
#   build/release/app/hollowmere --headless --frames 400 --data-dir /tmp/hm-champion \
#       --input bench/champion/open_merge_result.txt
#
# A first run answers the consent and leaves its saved game; the progress is then written into
# the local mirror of the saved game (prefs.sqlite) with a later run time, which the next start
# takes over the saved game's as the more recent one.
set -eu
bin=${1:?usage: make_champion_save.sh GAME_BINARY DATA_DIR}
dir=${2:?usage: make_champion_save.sh GAME_BINARY DATA_DIR}
cd "$(dirname "$0")/../.."
rm -rf "$dir"
"$bin" --headless --frames 200 --data-dir "$dir" --input bench/boot/consent_answers.txt >/dev/null 2>&1
[ -f "$dir/prefs.sqlite" ] || { echo "the first run left no preferences in $dir" >&2; exit 1; }
python3 - "$dir/prefs.sqlite" <<'PY'
import json, sqlite3, sys, time
db = sqlite3.connect(sys.argv[1])
# Every mirrored key is a text preference: its kind is the run time's.
(text_kind,) = db.execute("SELECT type FROM prefs WHERE key = 'hwm.lastRunTime'").fetchone()
prefix = "SKERROW__GLOBALS_VARIABLES_"
def card(n, key, rank):
    return {"cardId": "00000000-0000-4000-8000-%012d" % n, "cardKey": key, "cardRank": rank, "cardLevel": 0}
cards = [card(1, "Weapon_Iron", 1), card(2, "Weapon_Iron", 1), card(3, "Weapon_Iron", 1),
         card(4, "Helmet_Iron", 1), card(5, "Helmet_Iron", 1), card(6, "Helmet_Iron", 1),
         card(7, "Helmet_Bone", 2), card(8, "Shoes_Iron", 1)]
values = {prefix + "location_index": "5",
          prefix + "mega_knight_rank": "1",
          prefix + "mega_knight_cards": json.dumps({"list": cards}, separators=(",", ":")),
          "hwm.lastRunTime": str(int(time.time()) + 3600)}
for key, value in values.items():
    db.execute("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)", (key, text_kind, value))
db.commit()
PY
