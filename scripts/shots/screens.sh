#!/usr/bin/env bash
# The machine screens at the phone and tablet shapes the game must fit, into build/shots/
# (or $GOLDRIFT_SHOTS): the pictures are made again from the code, so they are not kept in git:
# each machine with its HUD at rest; Pharaoh's Gold mid-spin and in its win show (the shot's
# fixed seed makes its first spin win); the windows its HUD opens (game info, level, menu,
# shop) and the auto-play panel; and the message windows and banners the script's `open` step opens, each at
# 1280x720, 2400x1080, 1024x768 and 1080x1920.
#   scripts/shots/screens.sh [GOLDRIFT]   (default build/goldrift)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$root/build/goldrift}
out=${GOLDRIFT_SHOTS:-$root/build/shots}
mkdir -p "$out"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
script=$(mktemp)
trap 'rm -f "$script"' EXIT
for size in 1280x720 2400x1080 1024x768 1080x1920; do
  for scene in 1 2 3; do
    "$exe" shot --scene "$scene" --frames 30 --size "$size" --out "$out/screen-$scene-$size.png"
  done
  printf 'wait 0.5\nkey space\nwait 0.6\nshot %s\nwait 2.4\nshot %s\n' \
    "$out/spin-2-$size.png" "$out/winshow-2-$size.png" > "$script"
  "$exe" shot --scene 2 --frames 1 --size "$size" --script "$script" --out "$out/winshow-2-$size-end.png"
  rm -f "$out/winshow-2-$size-end.png"
  {
    for pair in InfoButton:info LevelButton:level MainMenuButton:menu ShopButton:shop; do
      printf 'click %s\nwait 1.0\nshot %s\nkey escape\nwait 1.0\n' "${pair%%:*}" "$out/window-${pair##*:}-$size.png"
    done
    printf 'click AutoPlayButton\nwait 0.3\nshot %s\nclick AutoPlayCancel\nwait 0.3\n' "$out/window-autoplay-$size.png"
  } > "$script"
  "$exe" shot --scene 2 --frames 1 --size "$size" --script "$script" --out "$out/window-end.png"
  {
    for window in Settings NoCredit Message LevelUp About BigDeal BigWin MegaWin EpicWin FreeSpins FreeSpinsSummary MiniJackpot MaxiJackpot MegaJackpot; do
      printf 'open %s\nwait 1.0\nshot %s\nkey escape\nwait 1.0\n' "$window" "$out/window-$window-$size.png"
    done
  } > "$script"
  "$exe" shot --scene 2 --frames 1 --size "$size" --script "$script" --out "$out/window-end.png"
  rm -f "$out/window-end.png"
done
# The store, the social button and the banner.
"$root/scripts/shots/services.sh" "$exe"
