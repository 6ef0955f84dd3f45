#!/usr/bin/env bash
# The installed program as a user starts it: as its own process on a clean
# HOME with a PDF on its command line ("Open with"), a click on Start
# converts, dragging its title bar moves it, Ctrl+Q ends the program at
# once.  Then the same with Ctrl+Q and with SIGTERM in the middle of a slow
# conversion, which must stop in order: whole images only, log and settings
# written.  Then a file whose name is not UTF-8, as "Open with" hands it
# over.
set -u
build_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/program_util.sh"
work="$(mktemp -d /tmp/tarnly-e2e-XXXXXX)"
trap 'kill -9 $program_pid 2>/dev/null; rm -rf "$work"' EXIT
program_pid=""
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null || fail "install"
program="$work/prefix/bin/tarnly"
mkdir -p "$work/docs"
python3 "$here/make_pdf.py" "$work/docs/three.pdf" 3 || fail "test PDF"
python3 "$here/make_pdf.py" "$work/docs/slow.pdf" 30 20000 || fail "slow test PDF"
latin1_name=$(printf 'r\xe9sum\xe9')
python3 "$here/make_pdf.py" "$work/docs/$latin1_name.pdf" 2 || fail "test PDF with a Latin-1 name"
themes="$(dirname "$(find "$work/prefix" -name face.xml | head -1)")"

# 1. Open with, a click on Start, Ctrl+Q.
home="$work/home-convert"
out="$home/Corvane/Corvane Tarnly/three"
log_dir="$home/Corvane files/Corvane Tarnly/Log"
start_program "$home" "$program" "$work/docs/three.pdf"
focus_main_window
click_start "$themes" "$log_dir" || fail "a click on Start started no conversion"
wait_for $patience grep -q "Finish" "$log_dir"/*.log 2>/dev/null || fail "the conversion did not finish"
for page in 1 2 3; do
  [ -s "$out/three-$page.jpg" ] || fail "three-$page.jpg missing"
done
# Dragging the title bar moves the window, by the grab point.
window_at() { xdotool getwindowgeometry "$window_id" | awk '/Position:/ {print $2}'; }
start_position="$(window_at)"
IFS=, read -r wx wy <<<"$start_position"
xdotool mousemove $((wx + 300)) $((wy + 18)) mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove $((wx + 300 + step * 20)) $((wy + 18 + step * 12)); done
xdotool mouseup 1
wait_for $patience bash -c "[ \"\$(xdotool getwindowgeometry $window_id | awk '/Position:/ {print \$2}')\" = '$((wx + 100)),$((wy + 60))' ]" ||
  fail "dragging the title bar from $start_position left the window at $(window_at), not $((wx + 100)),$((wy + 60))"
echo "title bar drag: ok"

close_by_key $patience
[ $program_status -eq 0 ] || fail "exit status $program_status after Ctrl+Q"
[ $close_ms -le 2000 ] || fail "Ctrl+Q took $close_ms ms to end the program"
log="$(sed 's/^# [0-9:]* //' "$log_dir"/*.log)"
expected="Begin [] [0]
$work/docs/three.pdf [$out] [0]
Finish [] [0]"
[ "$log" = "$expected" ] || fail "run log is
$log"
grep -q "<last-output-dir>$home/Corvane/Corvane Tarnly</last-output-dir>" \
  "$home/Corvane files/Corvane Tarnly/QUENTA_VOSK.cfg" || fail "settings file not written"
echo "convert and close: ok (closed $close_ms ms after Ctrl+Q)"

# 2. and 3. Ctrl+Q, and SIGTERM (what a desktop session sends at logout),
# while a slow file converts: the run stops in order.
# end_during_slow_run NAME WHAT COMMAND...: COMMAND ends the program.
end_during_slow_run() {
  local name="$1" what="$2"
  shift 2
  home="$work/home-$name"
  out="$home/Corvane/Corvane Tarnly/slow"
  start_program "$home" "$program" "$work/docs/slow.pdf"
  focus_main_window
  start_conversion "$home/Corvane files/Corvane Tarnly/Log" || fail "F5 started no conversion"
  wait_for $patience bash -c "ls '$out' 2>/dev/null | grep -q jpg" || fail "the slow conversion did not start"
  "$@"
  wait_for_exit $patience
  [ $program_status -eq 0 ] || fail "exit status $program_status after $what during a run"
  images=$(ls "$out" | grep -c '\.jpg$')
  [ "$images" -lt 30 ] || fail "$what did not stop the run ($images of 30 pages written)"
  leftovers=$(ls -A "$out" | grep -v '^slow-[0-9][0-9]\.jpg$')
  [ -z "$leftovers" ] || fail "left in the output folder after $what: $leftovers"
  grep -q "Finish" "$home/Corvane files/Corvane Tarnly/Log/"*.log || fail "the run log has no end after $what"
  grep -q "<last-output-dir>$home/Corvane/Corvane Tarnly</last-output-dir>" \
    "$home/Corvane files/Corvane Tarnly/QUENTA_VOSK.cfg" || fail "settings file not written after $what"
  echo "$what during a run: ok ($images of 30 pages written, all whole)"
}
end_during_slow_run close Ctrl+Q press ctrl+q
end_during_slow_run term SIGTERM eval 'kill -TERM "$program_pid"'

# 4. A file name that is not UTF-8 on the command line.
home="$work/home-latin1"
out="$home/Corvane/Corvane Tarnly/$latin1_name"
start_program "$home" "$program" "$work/docs/$latin1_name.pdf"
focus_main_window
start_conversion "$home/Corvane files/Corvane Tarnly/Log" || fail "F5 started no conversion of $latin1_name.pdf"
wait_for $patience grep -q "Finish" "$home/Corvane files/Corvane Tarnly/Log/"*.log || fail "the conversion did not finish"
for page in 1 2; do
  [ -s "$out/$latin1_name-$page.jpg" ] || fail "page $page of the Latin-1 file missing"
done
grep -qi "warning" "$program_log" && fail "the program warned: $(cat "$program_log")"
close_by_key 30
[ $program_status -eq 0 ] || fail "exit status $program_status"
echo "a name that is not UTF-8: ok"
