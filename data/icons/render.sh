#!/usr/bin/env bash
# Renders the PNGs from the SVG: the hicolor sizes and the web page's 192 and 512, and its maskable 512. The PNGs are committed so that building
# the game never needs librsvg; rerun this after editing the SVG.
#   data/icons/render.sh          rewrite the PNGs beside this script
#   data/icons/render.sh --check  exit 1 when a committed PNG differs from a fresh render
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
svg="$here/io.github.lumeno.Lumeno.svg"
sizes=(48 128 256 192 512)

command -v rsvg-convert >/dev/null || { echo "render.sh: rsvg-convert not found (Debian package librsvg2-bin)" >&2; exit 2; }

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: render.sh [--check]" >&2; exit 2 ;;
esac

out="$here"
if $check; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi

stale=0
for size in "${sizes[@]}"; do
  png="io.github.lumeno.Lumeno-$size.png"
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio --format png "$svg" -o "$out/$png"
  if $check && ! cmp -s "$out/$png" "$here/$png"; then
    echo "render.sh: $png is not the render of the SVG; run data/icons/render.sh" >&2
    stale=1
  fi
done
# The web page's maskable icon: its own picture, the sky to the edges.
png="io.github.lumeno.Lumeno-maskable-512.png"
rsvg-convert --width 512 --height 512 --format png "$here/io.github.lumeno.Lumeno-maskable.svg" -o "$out/$png"
if $check && ! cmp -s "$out/$png" "$here/$png"; then
  echo "render.sh: $png is not the render of its SVG; run data/icons/render.sh" >&2
  stale=1
fi
exit "$stale"
