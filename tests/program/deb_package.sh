#!/usr/bin/env bash
# The Debian package as a user gets it (run where the tests run as root with
# apt, as in CI; skipped elsewhere): build it with CPack, install it with
# apt-get, validate its desktop entry, convert a PDF with the installed
# converter, start the installed program on a clean HOME, then remove the
# package and check that nothing of it is left.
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
  [ -n "$installed" ] && DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q corvane-tarnly >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$build_dir" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/package/corvane-tarnly_*.deb)"
[ -f "$deb" ] || fail "no package made"
echo "package: $(basename "$deb") ($(du -h "$deb" | cut -f1))"
dpkg-deb -f "$deb" Depends

DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install"; }
installed=yes
package_files="$(dpkg -L corvane-tarnly)"

desktop-file-validate /usr/share/applications/corvane-tarnly.desktop || fail "desktop entry not valid"
grep -qx "Exec=/usr/bin/tarnly %F" /usr/share/applications/corvane-tarnly.desktop || fail "desktop entry Exec"
[ -s /usr/share/icons/hicolor/48x48/apps/corvane-tarnly.png ] || fail "no icon"

python3 "$here/make_pdf.py" "$work/two.pdf" 2 || fail "test PDF"
HOME="$work/converter-home" /usr/bin/tarnly-convert -f png -o "$work/out" "$work/two.pdf" || fail "the installed converter"
[ -s "$work/out/two/two-1.png" ] && [ -s "$work/out/two/two-2.png" ] || fail "the installed converter wrote no images"

bash "$here/first_start.sh" /usr/bin/tarnly || fail "the installed program"

DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q corvane-tarnly >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log"; fail "apt-get remove"; }
installed=""
left=""
while IFS= read -r path; do
  case "$path" in
    /usr/lib/corvane-tarnly*|/usr/bin/tarnly*|*/corvane-tarnly.*|/usr/share/doc/corvane-tarnly*)
      [ -e "$path" ] || [ -L "$path" ] && left="$left $path" ;;
  esac
done <<<"$package_files"
[ -z "$left" ] || fail "left after removal:$left"
echo "package: installs, converts, starts and leaves nothing: ok"
