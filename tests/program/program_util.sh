# Shared by the whole-program tests: start the program on a clean HOME,
# wait for its window and drive it through the X server with xdotool.
# Needs a display (Xvfb in CI).

fail() { echo "FAIL: $*"; exit 1; }

# Seconds to wait for a state before calling it a hang: waits end as soon as
# their state holds, and a shared, busy machine may be many times slower
# than a quiet one.
patience=120

# Under ctest the test holds a display slot ("id:5,slots:1"): draw on
# display :5 ("default": the display in DISPLAY).
display_slot="${CTEST_RESOURCE_GROUP_0_DISPLAYS:-}"
display_slot="${display_slot#id:}"
display_slot="${display_slot%%,*}"
if [ -n "$display_slot" ] && [ "$display_slot" != default ]; then
  export DISPLAY=":$display_slot"
fi

# start_program HOME PROGRAM [ARGS...]: runs it in the background; sets
# program_pid and program_log (its standard error).
start_program() {
  local home="$1"; shift
  mkdir -p "$home"
  program_log="$home/stderr"
  HOME="$home" XDG_CONFIG_HOME= NO_AT_BRIDGE=1 GTK_A11Y=none "$@" >"$home/stdout" 2>"$program_log" &
  program_pid=$!
}

# Waits for the main window and gives it the keyboard; sets window_id.
focus_main_window() {
  window_id=$(timeout $patience xdotool search --sync --onlyvisible --name '^Corvane Tarnly$' | head -1)
  [ -n "$window_id" ] || fail "the main window did not appear"
  xdotool windowfocus --sync "$window_id" || fail "the main window took no focus"
}

press() { xdotool key --clearmodifiers "$@"; }

# start_conversion LOG_DIR: presses F5 until the run log says a run began.
# F5 does nothing while the files named on the command line still load,
# so one press at a guessed moment could come too early on a busy machine.
start_conversion() {
  local log_dir="$1"
  for _ in $(seq $patience); do
    press F5
    wait_for 1 bash -c "grep -qs Begin '$log_dir'/*.log" && return 0
  done
  return 1
}

# wait_for SECONDS COMMAND...: true as soon as the command succeeds.
wait_for() {
  local seconds="$1"; shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}

# Waits for the program to end; sets program_status (124 when it did not).
wait_for_exit() {
  local seconds="$1"
  if ! wait_for "$seconds" bash -c "! kill -0 $program_pid 2>/dev/null"; then
    kill -9 "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_status=124
    return
  fi
  wait "$program_pid"
  program_status=$?
}
