#!/usr/bin/env bash
# Every level map of the scene list survives the real Tiled editor: Tiled's command line reads each map with
# its tilesets and writes it out again, and the game builds the same level from the
# rewritten map as from ours (same objects, places and settings in the dump).
# Usage: tiled_roundtrip.sh MIRAGE CONTENT_DIR WORK_DIR
set -euo pipefail
mirage=$1 content=$2 work=$3
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/xdg"
rm -rf "$work" && mkdir -p "$work/xdg" && chmod 700 "$work/xdg"
cp -r "$content" "$work/content"
status=0
# The maps of the scene list, as "name file" lines.
scenes=$(python3 -c 'import json, sys
for s in json.load(open(sys.argv[1]))["scenes"]:
    if s["file"].endswith(".tmj"): print(s["name"], s["file"])' "$content/scenes.json")
while read -r name file; do
  map="$work/content/$file"
  # Written next to the original, so the tilesets' relative paths stay as they are.
  if ! tiled --export-map json "$map" "$map.out" >"$work/$name.tiled.log" 2>&1; then
    echo "$name: Tiled could not read or write the map:"; cat "$work/$name.tiled.log"; status=1; continue
  fi
  mv "$map.out" "$map"
  "$mirage" --headless --content "$content" --scene "$name" --frames 1 --dump "$work/$name.ours.json" >/dev/null
  "$mirage" --headless --content "$work/content" --scene "$name" --frames 1 --dump "$work/$name.tiled.json" >/dev/null
  if ! python3 - "$work/$name.ours.json" "$work/$name.tiled.json" <<'PY'
import json, sys
ours, tiled = (json.load(open(p))["objects"] for p in sys.argv[1:3])
if ours != tiled:
    for a, b in zip(ours, tiled):
        if a != b:
            print("first difference:", json.dumps(a)[:300], "\n                 ", json.dumps(b)[:300])
            break
    print(len(ours), "objects from our map,", len(tiled), "from Tiled's")
    sys.exit(1)
PY
  then echo "$name: the level differs once Tiled has rewritten the map"; status=1
  else echo "$name: same level after Tiled"; fi
done <<<"$scenes"
"$mirage" --validate --content "$work/content"
exit $status
