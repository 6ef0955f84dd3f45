#!/usr/bin/env bash
# Closing takes the window off the screen at once and ends the program soon,
# whatever it is doing: idle through the close box and through File > Exit,
# and by Ctrl+Q while an update check waits on a server that never answers
# (the check writes nothing, so nothing waits for it).
set -u
build_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/program_util.sh"
work="$(mktemp -d /tmp/tarnly-close-XXXXXX)"
program_pid=""
server_pid=""
trap 'kill -9 $program_pid $server_pid 2>/dev/null; rm -rf "$work"' EXIT

# The staged tree, with the update address pointing at a server that takes
# the connection and never answers.
cp -r "$build_dir/stage" "$work/stage" || fail "copy of the staged tree"
python3 - "$work/port" "$work/connected" <<'EOF' &
import socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(8)
with open(sys.argv[1] + ".tmp", "w") as port:
    port.write(str(server.getsockname()[1]))
import os
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)
    open(sys.argv[2], "w").close()
EOF
server_pid=$!
disown "$server_pid"
wait_for $patience test -s "$work/port" || fail "the silent server did not start"
sed -i "s#<update>.*</update>#<update>http://127.0.0.1:$(cat "$work/port")/tarnly</update>#" \
  "$work/stage/option.cfg"
program="$work/stage/bin/tarnly"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

window_shown() { xwininfo -id "$window_id" 2>/dev/null | grep -q IsViewable; }

# A pop-up menu of the program is on the screen.
menu_open() {
  local window
  for window in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
    [ "$window" = "$window_id" ] && continue
    [ "$(xwininfo -id "$window" | awk '/Width:/ {print $2}')" -gt 20 ] && return 0
  done
  return 1
}

# open_menu KEY: opens a menu by its shortcut and waits until it shows.
open_menu() {
  press "$1"
  wait_for $patience menu_open || fail "$1 opened no menu"
}

# expect_quick_close WHAT: the window leaves the screen and the program
# ends with status 0, both long before a wait on the server could end (a
# minute): the deadlines leave room for a busy machine, the times are shown.
expect_quick_close() {
  local start=$1 what=$2
  wait_for 20 bash -c "! xwininfo -id $window_id 2>/dev/null | grep -q IsViewable" ||
    fail "$what: the window stayed on the screen"
  local hidden=$(($(now_ms) - start))
  wait_for_exit 20
  local ended=$(($(now_ms) - start))
  [ $program_status -eq 0 ] || fail "$what: exit status $program_status"
  echo "$what: off the screen after ${hidden} ms, ended after ${ended} ms"
}

# 1. Idle, the close box (36 x 18, 8 pixels from the right edge, 10 down).
start_program "$work/home-box" "$program"
focus_main_window
eval "$(xdotool getwindowgeometry --shell "$window_id")"
xdotool mousemove $((X + WIDTH - 8 - 18)) $((Y + 19))
start=$(now_ms)
xdotool click 1
expect_quick_close "$start" "close box"

# 2. Idle, File > Exit (the menu's last item).
start_program "$work/home-exit" "$program"
focus_main_window
open_menu alt+f
start=$(now_ms)
press Up Return
expect_quick_close "$start" "File > Exit"

# 3. Ctrl+Q while Help > Check for Update waits on the silent server.
start_program "$work/home-update" "$program"
focus_main_window
open_menu alt+h
press Up Up Return
wait_for $patience bash -c "xdotool search --onlyvisible --name '^Check for Update$' >/dev/null" ||
  fail "the update check did not show"
wait_for $patience test -e "$work/connected" || fail "the update check did not reach the server"
xdotool windowfocus --sync "$window_id" || fail "the main window took no focus"
start=$(now_ms)
press ctrl+q
expect_quick_close "$start" "Ctrl+Q during an update check"
