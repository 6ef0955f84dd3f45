#!/usr/bin/env bash
# The installed program as a user starts it: as its own process on a clean
# HOME with a PDF on its command line ("Open with"), F5 converts, Ctrl+Q
# closes.  Then the same with Ctrl+Q in the middle of a slow conversion,
# which must stop in order: whole images only, log and settings written.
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

# 1. Open with, F5, Ctrl+Q.
home="$work/home-convert"
out="$home/Corvane/Corvane Tarnly/three"
log_dir="$home/Corvane files/Corvane Tarnly/Log"
start_program "$home" "$program" "$work/docs/three.pdf"
focus_main_window
start_conversion "$log_dir" || fail "F5 started no conversion"
wait_for $patience grep -q "Finish" "$log_dir"/*.log 2>/dev/null || fail "the conversion did not finish"
for page in 1 2 3; do
  [ -s "$out/three-$page.jpg" ] || fail "three-$page.jpg missing"
done
press ctrl+q
wait_for_exit $patience
[ $program_status -eq 0 ] || fail "exit status $program_status after Ctrl+Q"
log="$(sed 's/^# [0-9:]* //' "$log_dir"/*.log)"
expected="Begin [] [0]
$work/docs/three.pdf [$out] [0]
Finish [] [0]"
[ "$log" = "$expected" ] || fail "run log is
$log"
grep -q "<last-output-dir>$home/Corvane/Corvane Tarnly</last-output-dir>" \
  "$home/Corvane files/Corvane Tarnly/QUENTA_VOSK.cfg" || fail "settings file not written"
echo "convert and close: ok"

# 2. Ctrl+Q while a slow file converts.
home="$work/home-close"
out="$home/Corvane/Corvane Tarnly/slow"
start_program "$home" "$program" "$work/docs/slow.pdf"
focus_main_window
start_conversion "$home/Corvane files/Corvane Tarnly/Log" || fail "F5 started no conversion"
wait_for $patience bash -c "ls '$out' 2>/dev/null | grep -q jpg" || fail "the slow conversion did not start"
press ctrl+q
wait_for_exit $patience
[ $program_status -eq 0 ] || fail "exit status $program_status after Ctrl+Q during a run"
images=$(ls "$out" | grep -c '\.jpg$')
[ "$images" -lt 30 ] || fail "the run was not stopped ($images of 30 pages written)"
leftovers=$(ls -A "$out" | grep -v '^slow-[0-9][0-9]\.jpg$')
[ -z "$leftovers" ] || fail "left in the output folder: $leftovers"
grep -q "Finish" "$home/Corvane files/Corvane Tarnly/Log/"*.log || fail "the run log has no end"
grep -q "<last-output-dir>" "$home/Corvane files/Corvane Tarnly/QUENTA_VOSK.cfg" || fail "settings file not written"
echo "close during a run: ok ($images of 30 pages written, all whole)"
