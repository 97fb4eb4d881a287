#!/usr/bin/env bash
# Regenerates the derived images under resources/img/: the grey disabled
# twins of the drawn SVG icons and the three raster images (application icon,
# menu-bar underline, dialog and canvas texture), and the application icon at
# the sizes the install needs. Needs ImageMagick 6 and rsvg-convert
# (librsvg2-bin).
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

# The application icon, drawn in ../desktop/fillora.svg: 128 x 128 for the About
# box, and the sizes of the hicolor icon theme that the install puts it in.
icon_source=../desktop/fillora.svg
render_icon() {   # size output
    rsvg-convert -w "$1" -h "$1" "$icon_source" | convert - "${png_options[@]}" PNG32:"$2"
}
render_icon 128 fillora7-icon.png
mkdir -p ../desktop/icons
for size in 16 22 24 32 48 64 128 256; do
    render_icon "$size" "../desktop/icons/fillora-$size.png"
done
