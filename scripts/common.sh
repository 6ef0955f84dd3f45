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
