#!/bin/sh
# Makes the golden recordings again from the scripts beside them:
#   tests/app/replays/make.sh build/goldrift
# Each *.script is played by `goldrift shot` on a fresh store and recorded into a *.replay
# of the same name. Commit the recordings together with the new hashes in tests/app/ReplayTest.cpp
# (`goldrift replay FILE` prints them).
set -eu
exe=${1:-build/goldrift}
here=$(dirname "$0")
out=${TMPDIR:-/tmp}/goldrift-replays-$$
mkdir -p "$out"
trap 'rm -rf "$out"' EXIT
for script in "$here"/*.script; do
  name=$(basename "$script" .script)
  scene=$(sed -n 's/^# scene: *//p' "$script")
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$exe" shot --scene "${scene:-0}" --size 1280x720 \
    --script "$script" --record "$here/$name.replay" --out "$out/$name.png" 2>/dev/null
  printf '%s %s\n' "$name" "$(SDL_VIDEODRIVER=offscreen "$exe" replay "$here/$name.replay" 2>/dev/null)"
done
