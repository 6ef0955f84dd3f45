#!/usr/bin/env bash
# Installs the build under a fresh prefix, checks the desktop entry, the
# software-centre entry (valid, and with name and summary in every
# language of po/LINGUAS), the icons, manual pages and completion, moves
# the whole tree elsewhere and starts the programs from there through their
# links in bin/: they must find their service library, option file, face
# description and theme from their own location.
set -u
build_dir="$1"
first_start="$2"
source_dir="$3"
work="$(mktemp -d /tmp/tarnly-install-XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null || fail "install"
tree=lib/corvane-tarnly
desktop=share/applications/corvane-tarnly.desktop
metainfo=share/metainfo/example.corvane.tarnly.metainfo.xml
for f in bin/tarnly bin/tarnly-convert $tree/bin/tarnly $tree/bin/tarnly-convert $tree/lib/libtarnly-service.so \
         $tree/option.cfg $tree/Themes/face.xml $tree/Themes/default.zip $desktop $metainfo \
         share/icons/hicolor/scalable/apps/corvane-tarnly.svg share/man/man1/tarnly.1.gz \
         share/man/man1/tarnly-convert.1.gz share/bash-completion/completions/tarnly-convert; do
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
appstreamcli validate --no-net "$work/prefix/$metainfo" >"$work/validate.txt" 2>&1 ||
  { cat "$work/validate.txt"; fail "the software-centre entry is not valid"; }
languages="$(grep -v '^#' "$source_dir/po/LINGUAS")"
for language in $languages; do
  for key in Name Comment; do
    grep -q "^$key\[$language\]=." "$work/prefix/$desktop" || fail "the desktop entry has no $key in $language"
  done
  for element in name summary; do
    grep -q "<$element xml:lang=\"$language\">[^<]" "$work/prefix/$metainfo" ||
      fail "the software-centre entry has no $element in $language"
  done
done
# Its screenshots are the pictures under docs/, named by their place in the
# source tree below the home page.
homepage="$(sed -n 's:.*<url type="homepage">\(.*\)</url>.*:\1:p' "$work/prefix/$metainfo")"
shots="$(sed -n 's:.*<image>\(.*\)</image>.*:\1:p' "$work/prefix/$metainfo")"
[ -n "$shots" ] || fail "the software-centre entry shows no screenshot"
for shot in $shots; do
  [ -s "$source_dir/${shot#"$homepage"/}" ] || fail "screenshot $shot is not a picture of the source tree"
done

mv "$work/prefix" "$work/moved tree"
"$work/moved tree/bin/tarnly-convert" --version >/dev/null || fail "the moved converter does not start"
# It finds its service library there, and needs nothing of the toolkit.
needed="$(ldd "$work/moved tree/$tree/bin/tarnly-convert")" || fail "ldd tarnly-convert"
! grep -q "not found" <<<"$needed" || fail "the moved converter misses libraries: $needed"
grep -qF "libtarnly-service.so => $work/moved tree/$tree/" <<<"$needed" || fail "the moved converter's service library: $needed"
! grep -Eq 'lib(wx_|gtk|gdk)' <<<"$needed" || fail "the converter needs toolkit libraries: $needed"
exec bash "$first_start" "$work/moved tree/bin/tarnly"
