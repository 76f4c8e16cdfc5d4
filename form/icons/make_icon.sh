#!/bin/sh
# Draws the window icon: a wing section lying over a foam block, cut by the
# hot wire. Writes Corvane_logo.ico (one 48x48 image, 32-bit colour with alpha,
# stored as a bitmap). Needs ImageMagick.
set -e
cd "$(dirname "$0")"
convert -size 48x48 xc:none \
  -fill '#f2c14e' -stroke '#9a6b12' -strokewidth 1 -draw 'rectangle 3,20 44,43' \
  -stroke '#c99a2e' -draw 'line 4,31 43,31' \
  -fill '#1f5fa8' -stroke '#0d2f57' -strokewidth 1 \
  -draw 'path "M 5,26 C 10,13 22,9 30,11 C 37,13 42,18 44,23 C 34,22 20,23 5,26 Z"' \
  -stroke '#d2281e' -strokewidth 2 -draw 'line 2,4 46,4' \
  -stroke '#8c8c8c' -strokewidth 1 -draw 'line 3,4 3,45' -draw 'line 45,4 45,45' \
  -type TrueColorAlpha Corvane_logo.ico
