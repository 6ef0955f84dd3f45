# Shared by run-program.sh and run-tests.sh: Debian packages, configure, build.
set -euo pipefail

ROOT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT_DIR/build}"

BUILD_PACKAGES=(
  build-essential cmake pkg-config
  libwxgtk3.2-dev libgtk-3-dev libmupdf-dev libfreetype-dev libharfbuzz-dev libmujs-dev libgumbo-dev
  libopenjp2-7-dev libjbig2dec0-dev zlib1g-dev
  libjpeg-dev libpng-dev libtiff-dev libgif-dev libimagequant-dev libdeflate-dev libwebp-dev
  libcurl4-openssl-dev libxml2-dev libexpat1-dev ca-certificates
  librsvg2-bin gettext
  # msgfmt merges the software-centre entry's translations by the rules
  # that come with appstream.
  appstream
  # Not for building: the interface in Chinese and Japanese needs a font
  # that has their characters, and the toolkit's own dialog buttons (OK,
  # Cancel) take their translations from wx3.2-i18n.
  fonts-wqy-microhei wx3.2-i18n
)
# locales: localedef makes a German locale for the test of numbers under a
# German desktop (a fresh Debian has only C.UTF-8).
# bash-completion, groff-base and man-db: the converter's completion and the
# manual pages; dbus-daemon: a private session bus for the notification test;
# x11-utils: xwininfo, which tells when a window has left the screen;
# weston: a headless Wayland compositor for the test on Wayland.
TEST_PACKAGES=(libgtest-dev xvfb xauth xfonts-base python3 xdotool desktop-file-utils dpkg-dev tinyproxy-bin openssl
  locales bash-completion groff-base man-db dbus-daemon x11-utils weston)

install_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}

# The interface tests draw on X displays.  Each such test takes a display
# slot from ctest (test property RESOURCE_GROUPS "displays:1") and draws on
# the display its slot names, so tests of different slots run side by side
# without sharing a pointer, a keyboard focus or a screen.
#
# start_test_displays: with DISPLAY set (and no TARNLY_TEST_DISPLAYS, a list
# such as ":5 :6"), the tests take turns on that one display; otherwise
# starts TARNLY_TEST_DISPLAY_COUNT (2) Xvfb servers on free display numbers.
# Writes the displays into the build's display slots file, which ctest reads
# (tests/CMakeLists.txt names it); stop_test_displays puts back the single
# slot a plain ctest uses, the display in DISPLAY.
TEST_XVFB_PIDS=()
start_test_displays() {
  local displays=()
  if [ -n "${TARNLY_TEST_DISPLAYS:-}" ]; then
    read -r -a displays <<<"$TARNLY_TEST_DISPLAYS"
  elif [ -n "${DISPLAY:-}" ]; then
    displays=("$DISPLAY")
  else
    local count="${TARNLY_TEST_DISPLAY_COUNT:-2}"
    for _ in $(seq "$count"); do
      start_xvfb || return 1
      displays+=(":$XVFB_NUMBER")
    done
  fi
  export DISPLAY="${displays[0]}"
  local slots="" display
  for display in "${displays[@]}"; do
    # A slot's id is the display number; the tests read it back.
    slots+="${slots:+,}{\"id\":\"${display#:}\"}"
  done
  write_display_slots "$slots"
}

DISPLAY_SLOTS_FILE="$BUILD_DIR/tests/display-slots.json"
write_display_slots() {
  [ -d "$(dirname "$DISPLAY_SLOTS_FILE")" ] || return 0
  printf '{"version":{"major":1,"minor":0},"local":[{"displays":[%s]}]}\n' "$1" >"$DISPLAY_SLOTS_FILE"
}

# Starts an Xvfb server on the first free display number; sets XVFB_NUMBER
# to that number once the server takes connections.
start_xvfb() {
  local ready
  ready="$(mktemp -u /tmp/tarnly-xvfb-XXXXXX)"
  mkfifo "$ready"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
  TEST_XVFB_PIDS+=($!)
  XVFB_NUMBER=""
  # The server writes its number when it listens, or closes the pipe when
  # it fails.
  read -r -t 120 XVFB_NUMBER <"$ready" || true
  rm -f "$ready"
  [ -n "$XVFB_NUMBER" ] || { echo "Xvfb did not start" >&2; return 1; }
}

stop_test_displays() {
  local pid
  for pid in "${TEST_XVFB_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  write_display_slots '{"id":"default"}'
  return 0
}

# run_ctest [CTEST ARGUMENTS...]: every test of the build, on the displays of
# start_test_displays.
run_ctest() {
  # No desktop session here: keep GTK from looking for one.
  export NO_AT_BRIDGE=1 GTK_A11Y=none
  cd "$BUILD_DIR"
  ctest --output-on-failure -j "$(nproc)" "$@"
}
