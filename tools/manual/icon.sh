#!/usr/bin/env bash
# Draws the program icon for the desktop's menu entries: player 1's ship
# outline (data/Objects/PlayerShip1.2do) in its colour on the game's black.
# Usage: tools/manual/icon.sh OUTPUT.png
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
shape="$root/data/Objects/PlayerShip1.2do"
# The shape's points (after the count line), scaled by 1.25 and centred in 128 × 128.
points=$(tail -n +2 "$shape" | awk -F, 'NF == 2 { printf "%g,%g ", 64 + $1 * 1.25, 64 + ($2 + 6) * 1.25 }')
convert -size 128x128 xc:none -fill black -draw "roundrectangle 0,0 127,127 16,16" \
  -fill none -stroke '#60ff60' -strokewidth 4 -draw "stroke-linejoin round polygon $points" \
  -depth 8 -strip "$1"
echo "$1"
