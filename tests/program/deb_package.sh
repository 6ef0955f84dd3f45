#!/usr/bin/env bash
# The Debian package as a user gets it (run where the tests run as root with
# apt, as in CI; skipped elsewhere): build it with CPack, check its size,
# install it with apt-get, validate its desktop and software-centre
# entries, render its manual pages, find its completion, ask both installed
# programs their version, check that the converter needs no toolkit GUI
# library and converts a PDF, start the installed program on a clean HOME,
# then remove the package and check that nothing of it is left.
set -u
build_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "FAIL: $*"; exit 1; }
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null || ! command -v cpack >/dev/null; then
  echo "SKIP: needs root, apt-get and cpack"
  exit 77
fi
if dpkg -s corvane-tarnly >/dev/null 2>&1; then
  fail "corvane-tarnly is installed already; remove it before running this test"
fi
work="$(mktemp -d /tmp/tarnly-deb-XXXXXX)"
installed=""
cleanup() {
  [ -n "$installed" ] && DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q -o DPkg::Lock::Timeout=300 corvane-tarnly >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$build_dir" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/package/corvane-tarnly_*.deb)"
[ -f "$deb" ] || fail "no package made"
# MuPDF and its fonts once, in the service library both programs share.
max_bytes=$((32 * 1000 * 1000))
size=$(stat -c %s "$deb")
echo "package: $(basename "$deb") ($size bytes; at most $max_bytes)"
[ "$size" -le "$max_bytes" ] || fail "the package is $size bytes, more than $max_bytes"
dpkg-deb -f "$deb" Depends

DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=300 --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install"; }
installed=yes
package_files="$(dpkg -L corvane-tarnly)"

desktop-file-validate /usr/share/applications/corvane-tarnly.desktop || fail "desktop entry not valid"
grep -qx "Exec=/usr/bin/tarnly %F" /usr/share/applications/corvane-tarnly.desktop || fail "desktop entry Exec"
[ -s /usr/share/icons/hicolor/48x48/apps/corvane-tarnly.png ] || fail "no icon"

appstreamcli validate --no-net /usr/share/metainfo/example.corvane.tarnly.metainfo.xml ||
  fail "software-centre entry not valid"
for page in tarnly tarnly-convert; do
  manual="/usr/share/man/man1/$page.1.gz"
  [ -s "$manual" ] || fail "no manual page $page(1)"
  warnings="$(zcat "$manual" | groff -man -ww -z 2>&1)"
  [ -z "$warnings" ] || fail "$page(1) does not render cleanly: $warnings"
  MANWIDTH=80 man -l "$manual" >/dev/null 2>&1 || fail "man cannot show $page(1)"
done
[ -s /usr/share/bash-completion/completions/tarnly-convert ] || fail "no bash completion for tarnly-convert"
for program in tarnly tarnly-convert; do
  answer="$(env -u DISPLAY "/usr/bin/$program" --version)" || fail "$program --version"
  case "$answer" in
    *"Corvane Tarnly 2.1.8"* | *"(Corvane Tarnly) 2.1.8"*) echo "$program --version: $answer" ;;
    *) fail "$program --version says '$answer'" ;;
  esac
done
# The converter runs where no desktop is installed: nothing of the
# toolkit's GUI (nor GTK) among the libraries it needs, directly or not.
needed="$(ldd /usr/lib/corvane-tarnly/bin/tarnly-convert)" || fail "ldd tarnly-convert"
! grep -q "not found" <<<"$needed" || fail "tarnly-convert misses libraries: $needed"
gui="$(grep -Eo 'lib(wx_gtk|wx_base|gtk|gdk)[^ ]*' <<<"$needed")"
[ -z "$gui" ] || fail "tarnly-convert needs toolkit libraries: $gui"

python3 "$here/make_pdf.py" "$work/two.pdf" 2 || fail "test PDF"
HOME="$work/converter-home" /usr/bin/tarnly-convert -f png -o "$work/out" "$work/two.pdf" || fail "the installed converter"
[ -s "$work/out/two/two-1.png" ] && [ -s "$work/out/two/two-2.png" ] || fail "the installed converter wrote no images"

bash "$here/first_start.sh" /usr/bin/tarnly || fail "the installed program"

DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q -o DPkg::Lock::Timeout=300 corvane-tarnly >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log"; fail "apt-get remove"; }
installed=""
left=""
# Every file of the package, and the folders that are its own (shared ones
# such as /usr/share/man/man1 stay).
while IFS= read -r path; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    case "$path" in
      /usr/lib/corvane-tarnly*|/usr/share/doc/corvane-tarnly*) left="$left $path" ;;
    esac
  elif [ -e "$path" ] || [ -L "$path" ]; then
    left="$left $path"
  fi
done <<<"$package_files"
[ -z "$left" ] || fail "left after removal:$left"
echo "package: installs, converts, starts and leaves nothing: ok"
