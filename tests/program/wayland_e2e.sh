#!/usr/bin/env bash
# The installed program on a Wayland desktop: a headless weston of our own
# (no X server involved), the program started on it natively with a PDF on
# its command line.  Its window must map, the PDF must load (the list shows
# its grid instead of the guide), and SIGTERM, as a session logout sends
# it, must end the program in order: status 0 and the settings written.
set -u
build_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/program_util.sh"
if ! command -v weston >/dev/null || ! command -v weston-debug >/dev/null; then
  echo "weston is not installed (Debian package weston): skipped"
  exit 77
fi
work="$(mktemp -d /tmp/tarnly-wayland-XXXXXX)"
weston_pid=""
program_pid=""
trap 'kill -9 $program_pid 2>/dev/null; kill $weston_pid 2>/dev/null; wait $weston_pid 2>/dev/null; rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null || fail "install"
mkdir -p "$work/docs" "$work/shots"
python3 "$here/make_pdf.py" "$work/docs/three.pdf" 3 || fail "test PDF"

# The compositor: headless, drawing in memory (pixman) so that it can be
# photographed; --debug allows the screenshot and scene-graph clients.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY="tarnly-test-$$"
weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 --idle-time=0 \
  --socket="$WAYLAND_DISPLAY" --no-config --debug --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
wait_for $patience test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start: $(cat "$work/weston.log")"

# The window's place on the output (left, top, right, bottom), from the
# compositor's own scene graph, once the window is mapped there.
window_position() {
  weston-debug scene-graph 2>/dev/null |
    awk "/top-level window 'Corvane Tarnly'/ {found = 1; next}
         found && /position:/ {gsub(/[(),>-]/, \" \"); print \$2, \$3, \$4, \$5; exit}"
}

# Whether the list pane shows the grid (its grey row-title column runs down
# the pane) rather than the guide, whose card is white there.
shows_grid() {
  local shot
  rm -f "$work/shots/"*.png
  (cd "$work/shots" && weston-screenshooter >/dev/null 2>&1) || return 1
  shot="$(ls "$work/shots/"*.png 2>/dev/null | head -1)"
  [ -n "$shot" ] || return 1
  # The list pane lies at (12, 132) in the window and is 398 high.
  local points=()
  for y in 200 260 320 380 440 500; do points+=("$((x0 + 20)),$((y0 + y))"); done
  python3 "$here/screen_pixels.py" "$shot" "${points[@]}" |
    awk '{ if ($1 < 200 || $1 > 245 || $1 != $2 || $2 != $3) bad = 1 } END { exit bad }'
}

home="$work/home"
settings="$home/Corvane files/Corvane Tarnly/QUENTA_VOSK.cfg"
start_program "$home" env -u DISPLAY GDK_BACKEND=wayland "$work/prefix/bin/tarnly" "$work/docs/three.pdf"
position=""
wait_for $patience bash -c "kill -0 $program_pid" || fail "the program ended at once: $(cat "$program_log")"
for _ in $(seq 600); do
  position="$(window_position)"
  [ -n "$position" ] && break
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$program_log")"
  sleep 0.1
done
[ -n "$position" ] || fail "the window was never mapped on the Wayland output"
read -r x0 y0 x1 y1 <<<"$position"
echo "window mapped at $x0,$y0 to $x1,$y1"
wait_for $patience shows_grid || fail "the PDF named on the command line did not load"
# Rounded corners without a window shape: outside the rounding the desktop
# (grey) shows, not the window's dark title bar, nor black or white.
python3 "$here/screen_pixels.py" "$(ls "$work/shots/"*.png | head -1)" "$((x0 + 1)),$((y0 + 1))" \
  "$((x1 - 2)),$((y0 + 1))" "$((x0 + 1)),$((y1 - 2))" "$((x1 - 2)),$((y1 - 2))" >"$work/corners"
awk '{ lo = $1; hi = $1; for (i = 2; i <= 3; i++) { if ($i < lo) lo = $i; if ($i > hi) hi = $i }
       if (hi - lo > 20 || lo < 60 || hi > 230) bad = 1 } END { exit bad }' "$work/corners" ||
  fail "the window's corners are not see-through: $(tr '\n' ';' <"$work/corners")"
grep -q "<last-output-dir></last-output-dir>" "$settings" || fail "settings file not as on a first start"

kill -TERM "$program_pid"
wait_for_exit 60
[ $program_status -eq 0 ] || fail "exit status $program_status after SIGTERM; stderr: $(cat "$program_log")"
grep -q "<last-output-dir>$home/Corvane/Corvane Tarnly</last-output-dir>" "$settings" ||
  fail "settings file not written at the end"
echo "Wayland: window mapped, PDF loaded, SIGTERM ended in order: ok"
