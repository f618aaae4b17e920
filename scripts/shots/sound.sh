#!/usr/bin/env bash
# The sound pictures and figures of docs/sound.md: every clip rendered afresh from data/sound,
# a spectrogram of each into docs/sound/ (its middle, (L+R)/2, on top; its sides, (L-R)/2,
# below), and on stdout the table of its `sox stat` figures, one row a clip.
#   scripts/shots/sound.sh [GOLDRIFT [DIR]]   (default build/goldrift, docs/sound)
# Needs sox (scripts/bootstrap --test).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$root/build/goldrift}
out=${2:-$root/docs/sound}
command -v sox > /dev/null || { echo "sound.sh: no sox (scripts/bootstrap --test installs it)" >&2; exit 1; }
mkdir -p "$out"
wavs=$(mktemp -d)
trap 'rm -rf "$wavs"' EXIT
"$exe" sounds --data "$root/data" --out "$wavs" --force > /dev/null

# One figure of `sox stat` on one mix of the clip's sides (a remix argument list).
stat() { sox "$1" -n remix $2 stat 2>&1 | awk -v want="$3" '$0 ~ want { print $NF; exit }'; }
peak() {
  local hi lo
  hi=$(stat "$1" "$2" 'Maximum amplitude')
  lo=$(stat "$1" "$2" 'Minimum amplitude')
  awk -v a="$hi" -v b="$lo" 'BEGIN { a = a < 0 ? -a : a; b = b < 0 ? -b : b; printf "%.3f", (a > b ? a : b) }'
}
rms() { awk -v a="$(stat "$1" "$2" 'RMS +amplitude')" 'BEGIN { printf "%.4f", a }'; }

echo "| clip | seconds | peak L | peak R | RMS L | RMS R | RMS (L+R)/2 | RMS (L-R)/2 |"
echo "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"
for wav in "$wavs"/*.wav; do
  name=$(basename "$wav" .wav)
  seconds=$(sox --i -D "$wav")
  printf '| %s | %.2f | %s | %s | %s | %s | %s | %s |\n' "$name" "$seconds" \
    "$(peak "$wav" 1)" "$(peak "$wav" 2)" "$(rms "$wav" 1)" "$(rms "$wav" 2)" \
    "$(rms "$wav" '1v0.5,2v0.5')" "$(rms "$wav" '1v0.5,2v-0.5')"
  sox "$wav" -n remix 1v0.5,2v0.5 1v0.5,2v-0.5 \
    spectrogram -x 360 -y 129 -z 100 -q 24 -t "$name: middle (top), sides (bottom)" -o "$out/$name.png"
done
