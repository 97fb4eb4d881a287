#!/usr/bin/env bash
# Regenerates the derived images under resources/img/: the grey disabled
# twins of the drawn SVG icons and the three raster images (application icon,
# menu-bar underline, dialog and canvas texture). Needs ImageMagick 6.
# The results are committed; run this again only after changing the artwork.
set -euo pipefail
cd "$(dirname "$0")/img"

# A twin has the same shapes with every white or green paint turned grey.
for icon in save undo redo zoom-in zoom-out zoom-to-fit normal-view run clear view-diff; do
    sed -e 's/#FFFFFF/#969696/g' -e 's/#00DC00/#969696/g' "$icon.svg" > "$icon-disabled.svg"
done

# PNG without time stamps, so that a rerun yields the same bytes.
png_options=(-define png:exclude-chunks=date,time +set date:create +set date:modify -strip)

# 300 x 10: the window colour with darker bottom rows; the style sheet shows
# the last four rows as the underline of the selected menu-bar item.
convert -size 300x10 xc:'#2B2B2B' \
    -fill '#1E1E1E' -draw 'rectangle 0,6 299,7' \
    -fill '#111111' -draw 'rectangle 0,8 299,9' \
    "${png_options[@]}" PNG32:menubar-item.png

# 400 x 400 fine dark-grey grain; blurred with tiled edges so it tiles seamlessly.
convert -size 400x400 xc:'#2A2A2A' -seed 7 -attenuate 1 +noise Gaussian \
    -virtual-pixel tile -blur 0x0.7 -colorspace Gray \
    -quality 92 -sampling-factor 1x1 -strip texture.jpg

# 128 x 128 application icon: a small photograph on a rounded dark tile with a
# red marker stroke over part of it and a green play mark for the fill.
convert -size 128x128 xc:none \
    -fill '#2B2B2B' -stroke '#5A5A5A' -strokewidth 3 -draw 'roundrectangle 4,4 123,123 22,22' \
    -stroke none \
    -fill '#4A90D9' -draw 'roundrectangle 18,22 109,95 6,6' \
    -fill '#F4D03F' -draw 'circle 86,40 86,49' \
    -fill '#2E8B3A' -draw 'polygon 18,95 18,70 44,50 70,74 86,62 109,80 109,95' \
    -fill none -stroke '#FFFFFF' -strokewidth 4 -draw 'roundrectangle 18,22 109,95 6,6' \
    -stroke '#DC0000' -strokewidth 14 -draw 'stroke-linecap round path "M 34,66 C 44,52 56,58 64,48"' \
    -stroke '#FFFFFF' -strokewidth 3 -fill '#00DC00' -draw 'polygon 82,92 82,118 106,105' \
    "${png_options[@]}" PNG32:fillora7-icon.png
