#!/usr/bin/env bash
# The machine screens at the phone and tablet shapes the game must fit, into shots/:
# each machine with its HUD at rest, at 1280x720, 2400x1080, 1024x768 and 1080x1920.
#   scripts/shots/screens.sh [GOLDRIFT]   (default build/goldrift)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$root/build/goldrift}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for scene in 1 2 3; do
  for size in 1280x720 2400x1080 1024x768 1080x1920; do
    "$exe" shot --scene "$scene" --frames 30 --size "$size" --out "$root/shots/screen-$scene-$size.png"
  done
done
