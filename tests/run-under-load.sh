#!/usr/bin/env bash
# Runs the tests of an existing build on a busy machine: starts twice as
# many busy processes as there are processors (TARNLY_LOAD_PROCESSES to
# choose), runs ctest with the given arguments on the test displays (its own
# Xvfb servers when no display is given, as scripts/run-tests.sh does) and
# ends the busy processes again, also when interrupted or killed.
#
#   bash tests/run-under-load.sh                     # every test
#   bash tests/run-under-load.sh -R MainFrame -j 1   # arguments go to ctest
source "$(dirname "$0")/../scripts/common.sh"
[ -f "$BUILD_DIR/CTestTestfile.cmake" ] ||
  { echo "no test build in $BUILD_DIR: build it first (bash scripts/run-tests.sh)" >&2; exit 2; }

load_pids=()
tests_group=""
stop_everything() {
  local pid
  # ctest leaves its running tests behind when it is ended: end its whole
  # process group.
  [ -z "$tests_group" ] || kill -TERM -- "-$tests_group" 2>/dev/null || true
  for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_test_displays
}
trap stop_everything EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

count="${TARNLY_LOAD_PROCESSES:-$((2 * $(nproc)))}"
script_pid=$$
for _ in $(seq "$count"); do
  # Each one also ends by itself once this script is gone, should it be
  # killed without a chance to clean up.
  bash -c "while kill -0 $script_pid 2>/dev/null; do :; done" &
  load_pids+=($!)
done
echo "load: $count busy processes on $(nproc) processors"

start_test_displays
started=$SECONDS
# In a process group of its own (job control on), and in the background so
# that a signal reaches the traps at once.
set -m
run_ctest "$@" &
tests_group=$!
set +m
status=0
wait "$tests_group" || status=$?
tests_group=""
echo "tests under load: $((SECONDS - started)) s, ctest status $status"
exit "$status"
