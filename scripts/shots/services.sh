#!/usr/bin/env bash
# The store, the social button and the banner, into build/shots/ (or $GOLDRIFT_SHOTS), each
# at 1280x720, 2400x1080, 1024x768 and 1080x1920: the lobby's shop window with its packs, the
# purchase confirmation, the pack bought, the lobby after a login (the player's picture and
# name on the social button), and a machine with the banner. Every run starts on a fresh store.
#   scripts/shots/services.sh [GOLDRIFT]   (default build/goldrift)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$root/build/goldrift}
out=${GOLDRIFT_SHOTS:-$root/build/shots}
mkdir -p "$out"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 1280x720 2400x1080 1024x768 1080x1920; do
  printf 'wait 0.5\nclick ShopButton\nwait 1.0\nshot %s\nclick ShopItem2\nwait 0.5\nshot %s\nclick YesButton\nwait 1.0\nshot %s\n' \
    "$out/services-shop-$size.png" "$out/services-confirm-$size.png" "$out/services-bought-$size.png" > "$work/shop.txt"
  "$exe" shot --scene 0 --frames 1 --size "$size" --prefs "$work/shop-$size.db" --script "$work/shop.txt" --out "$work/end.png"
  printf 'wait 0.5\nclick FacebookButton\nwait 1.0\nshot %s\n' "$out/services-social-$size.png" > "$work/social.txt"
  "$exe" shot --scene 0 --frames 1 --size "$size" --prefs "$work/social-$size.db" --script "$work/social.txt" --out "$work/end.png"
  "$exe" shot --scene 2 --frames 40 --size "$size" --prefs "$work/banner-$size.db" --out "$out/services-banner-$size.png"
done
