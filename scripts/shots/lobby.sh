#!/usr/bin/env bash
# The lobby, its windows, the loading screen and every machine's menus and pay table, into
# build/shots/ (or $GOLDRIFT_SHOTS), each at 1280x720, 2400x1080, 1024x768 and 1080x1920, with
# the `objects` list of each picture beside it (NAME.json):
#   lobby, lobby-{menu,settings,about,level,shop,deal}, loading,
#   window-settings-M and paytable-M-P (machine M, page P).
#   scripts/shots/lobby.sh [GOLDRIFT]   (default build/goldrift)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$root/build/goldrift}
out=${GOLDRIFT_SHOTS:-$root/build/shots}
mkdir -p "$out"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
script=$(mktemp)
trap 'rm -f "$script"' EXIT
# shot NAME: the picture and its objects list
snap() { printf 'shot %s.png\nobjects %s.json\n' "$out/$1" "$out/$1"; }
for size in 1280x720 2400x1080 1024x768 1080x1920; do
  {
    printf 'frames 2\n'; snap "lobby-$size"
    printf 'click MainMenuButton\nwait 0.6\n'; snap "lobby-menu-$size"
    printf 'click SettingsButton\nwait 0.6\n'; snap "lobby-settings-$size"
    printf 'key escape\nwait 0.5\nclick AboutButton\nwait 0.6\n'; snap "lobby-about-$size"
    printf 'key escape\nwait 0.5\nkey escape\nwait 0.5\n'
    for pair in LevelButton:level ShopButton:shop DealButton:deal; do
      printf 'click %s\nwait 0.6\n' "${pair%%:*}"; snap "lobby-${pair##*:}-$size"
      printf 'key escape\nwait 0.5\n'
    done
    printf 'click Machine2\nwait 0.5\n'; snap "loading-$size"
  } > "$script"
  "$exe" shot --scene 0 --frames 1 --size "$size" --script "$script" --out "$out/end.png"
  for scene in 1 2 3; do
    {
      printf 'wait 0.5\nclick MainMenuButton\nwait 0.6\nclick SettingsButton\nwait 0.6\n'
      snap "window-settings-$scene-$size"
      printf 'key escape\nwait 0.5\nkey escape\nwait 0.5\nclick InfoButton\nwait 0.6\n'
      for page in 1 2 3; do
        snap "paytable-$scene-$page-$size"
        printf 'click NextTabButton\nwait 0.1\n'
      done
    } > "$script"
    "$exe" shot --scene "$scene" --frames 1 --size "$size" --script "$script" --out "$out/end.png"
  done
done
rm -f "$out/end.png"
