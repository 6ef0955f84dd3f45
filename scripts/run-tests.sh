#!/usr/bin/env bash
# Installs what the build and the tests need from Debian, builds everything
# and runs every test (arguments go to ctest).  Starts its own Xvfb servers
# when no display is given.
source "$(dirname "$0")/common.sh"
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
configure_and_build -DTARNLY_BUILD_TESTS=ON

trap stop_test_displays EXIT
start_test_displays
run_ctest "$@"
