#!/bin/bash
# on_own_screen.sh WIDTHxHEIGHT COMMAND [ARGS...]: runs the command on an
# Xvfb server of that screen size, started for it alone and ended after.
set -u
size="$1"; shift
ready="$(mktemp -u /tmp/tarnly-own-screen-XXXXXX)"
mkfifo "$ready"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$ready"' EXIT
number=""
# The server writes its number once it listens, or closes the pipe when it
# fails to start.
read -r -t 120 number <"$ready" || true
[ -n "$number" ] || { echo "Xvfb did not start" >&2; exit 1; }
# This display, not a slot's.
unset CTEST_RESOURCE_GROUP_0_DISPLAYS
DISPLAY=":$number" NO_AT_BRIDGE=1 GTK_A11Y=none "$@"
