#!/usr/bin/env bash
# Installs the build into a scratch prefix as `cmake --install` would for a user,
# checks the desktop files with the freedesktop and AppStream validators, starts
# the installed program on a photo, and builds the Debian package and reads its
# control fields.
#   install_test.sh BUILD_DIR SOURCE_DIR DESKTOP_ID VERSION "ICON_SIZES"
set -euo pipefail
build=$1 source=$2 id=$3 version=$4 icon_sizes=$5

work=$(mktemp -d)
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
expected=(bin/fillora "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
          "share/icons/hicolor/scalable/apps/$id.svg")
for size in $icon_sizes; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
    [ -s "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/fillora" ] || fail "bin/fillora is not executable"

# A PNG's width and height are the two big-endian words after its IHDR tag.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}
for size in $icon_sizes; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
done

# Hints count as failures too: the entry is ours to keep clean.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx "Exec=fillora %f" "$desktop" || fail "the entry does not hand the program a file"
grep -qx "Icon=$id" "$desktop" || fail "the entry names another icon"
for catalogue in "$source"/resources/translations/fillora_*.ts; do
    language=$(basename "$catalogue" .ts)
    language=${language#fillora_}
    grep -q "^GenericName\[$language\]=." "$desktop" || fail "no GenericName[$language]"
    grep -q "^Comment\[$language\]=." "$desktop" || fail "no Comment[$language]"
done

# The reserved .example domain of the web site is not a TLD the validator knows,
# which it notes as information; warnings and errors fail.
validate_metadata() {
    local report
    report=$(appstreamcli "$@" 2>&1) || fail "appstreamcli $*: $report"
    if grep -E '^\s*(E|W):' <<<"$report"; then
        fail "appstreamcli $*: $report"
    fi
}
validate_metadata validate --no-net --no-color "$metainfo"
# The tree as a whole: the metainfo's launchable against the installed entry.
validate_metadata validate-tree --no-net --no-color "$prefix"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches another entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

# The installed program on a photo whose name has a space, with settings of its
# own: once the photo is read it stands in the recent-file list, and a stop
# request ends the program normally.
export XDG_CONFIG_HOME=$work/config HOME=$work/home QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME/Sumbrek" "$HOME"
printf '[Settings]\nShowWelcomeScreen=false\n' >"$XDG_CONFIG_HOME/Sumbrek/Fillora7.conf"
photo="$work/holiday photo.jpg"
cp "$source/resources/img/texture.jpg" "$photo"
"$prefix/bin/fillora" "$photo" >"$work/program.log" 2>&1 &
program_pid=$!
for _ in $(seq 100); do
    grep -qF "$photo" "$XDG_CONFIG_HOME/Sumbrek/Fillora7.conf" && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
grep -qF "$photo" "$XDG_CONFIG_HOME/Sumbrek/Fillora7.conf" || {
    cat "$work/program.log"
    fail "the installed program did not open $photo"
}
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || { cat "$work/program.log"; fail "the installed program ended with $status"; }

# The package: the program's libraries from dpkg-shlibdeps, and the run-time
# parts of Qt and the fonts by hand.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    fail "cpack -G DEB"
}
packages=("$work"/package/fillora_"$version"_*.deb)
[ -f "${packages[0]}" ] || fail "no fillora_${version}_*.deb in $(ls "$work/package")"
package=${packages[0]}
depends=$(dpkg-deb -f "$package" Depends)
for needed in libqt5widgets5 libqt5gui5 libopencv-core libopencv-imgproc libexiv2 \
              libqt5svg5 qt5-image-formats-plugins qttranslations5-l10n; do
    grep -q "\b$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
[ "$(dpkg-deb -f "$package" Recommends)" = fonts-noto-cjk ] || fail "the package does not recommend fonts-noto-cjk"
contents=$(dpkg-deb -c "$package")
for file in "${expected[@]}"; do
    grep -q " \./usr/$file$" <<<"$contents" || fail "the package lacks /usr/$file"
done
echo "installed, validated, started and packaged"
