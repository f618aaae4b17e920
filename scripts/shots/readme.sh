#!/usr/bin/env bash
# The README's four pictures, into docs/screenshots/: the lobby, Pharaoh's Gold in its win
# show, Frost & Gems' pay table and Fruit Fiesta's bonus wheel, each at 1280x720.
#   scripts/shots/readme.sh [GOLDRIFT [DIR]]   (default build/goldrift, docs/screenshots)
# The same build writes the same files byte for byte: the pictures are drawn in game time
# (the shot's wall clock follows its frames), whatever the drawing threads.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$root/build/goldrift}
out=${2:-$root/docs/screenshots}
mkdir -p "$out"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
script=$(mktemp)
scratch=$(mktemp -d)
trap 'rm -rf "$script" "$scratch"' EXIT
size=1280x720

"$exe" shot --scene 0 --frames 90 --size $size --out "$out/lobby.png"
# The shot's fixed seed makes the third spin on Pharaoh's Gold win (the first two pay nothing).
printf 'wait 0.5\nkey space\nwait 5\nkey space\nwait 5\nkey space\nwait 5.0\n' > "$script"
"$exe" shot --scene 2 --frames 1 --size $size --script "$script" --out "$out/machine.png"
printf 'wait 0.5\nclick InfoButton\nwait 1.0\n' > "$script"
"$exe" shot --scene 3 --frames 30 --size $size --script "$script" --out "$out/paytable.png"
printf 'wait 0.5\nhook StartFortuneWheel\nwait 2.0\n' > "$script"
"$exe" shot --scene 1 --frames 30 --size $size --script "$script" --out "$out/wheel.png"
