#!/usr/bin/env bash
# Installs the build under a fresh prefix, checks the desktop entry and
# icons, moves the whole tree elsewhere and starts the program from there
# through its link in bin/: it must find its option file, face description
# and theme from its own location.
set -u
build_dir="$1"
first_start="$2"
work="$(mktemp -d /tmp/tarnly-install-XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null || fail "install"
tree=lib/corvane-tarnly
for f in bin/tarnly bin/tarnly-convert $tree/bin/tarnly $tree/bin/tarnly-convert $tree/option.cfg \
         $tree/Themes/face.xml $tree/Themes/default.zip share/applications/corvane-tarnly.desktop \
         share/icons/hicolor/scalable/apps/corvane-tarnly.svg; do
  [ -e "$work/prefix/$f" ] || fail "$f not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  [ -s "$work/prefix/share/icons/hicolor/${size}x${size}/apps/corvane-tarnly.png" ] || fail "no ${size} pixel icon"
done
[ -d "$work/prefix/$tree/bin/Language" ] || fail "no Language folder beside the program"
grep -qx "Exec=$work/prefix/bin/tarnly %F" "$work/prefix/share/applications/corvane-tarnly.desktop" ||
  fail "the desktop entry does not start the installed program"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/prefix/share/applications/corvane-tarnly.desktop" || fail "desktop entry not valid"
fi
mv "$work/prefix" "$work/moved tree"
exec bash "$first_start" "$work/moved tree/bin/tarnly"
