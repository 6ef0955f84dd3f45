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

# start_button_point THEMES_DIR: "X Y", the middle of the Start button's
# right cap on the screen, from the face description (where the output
# strip and the button sit) and the button's picture (its height).
start_button_point() {
  python3 - "$1" "$window_id" <<'PY'
import struct, subprocess, sys, xml.etree.ElementTree as ET, zipfile
themes, window = sys.argv[1], sys.argv[2]
face = ET.parse(themes + "/face.xml").getroot()
strip_y = int(face.find("outputwindow").get("y"))
button_y = int(face.find("outputwindow/start-button").get("y"))
right_cap = int(face.find("base-button/big-button-crop").get("x"))
with zipfile.ZipFile(themes + "/default.zip") as theme:
    png = theme.read("image/base/big-normal.png")
height = struct.unpack(">I", png[20:24])[0]
geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                          capture_output=True, text=True, check=True).stdout
window_at = dict(line.split("=") for line in geometry.split())
# The button ends 20 pixels from the window's right edge.
print(int(window_at["X"]) + int(window_at["WIDTH"]) - 20 - right_cap // 2,
      int(window_at["Y"]) + strip_y + button_y + height // 2)
PY
}

# is_blue X Y: true when the screen pixel there is the blue of an enabled
# Start button (greyed out while the files named at start still load).
is_blue() {
  python3 - "$1" "$2" <<'PY'
import ctypes, ctypes.util, sys
x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [ctypes.c_ulong, ctypes.c_int]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
display = x11.XOpenDisplay(None)
image = x11.XGetImage(display, x11.XDefaultRootWindow(display), int(sys.argv[1]), int(sys.argv[2]), 1, 1,
                      0xFFFFFFFF, 2)
pixel = x11.XGetPixel(image, 0, 0)
red, blue = (pixel >> 16) & 255, pixel & 255
sys.exit(0 if blue - red > 80 else 1)
PY
}

# click_start THEMES_DIR LOG_DIR: once Start is enabled, one click on it;
# true when the run log then says a run began.
click_start() {
  local point
  point=$(start_button_point "$1") || return 1
  wait_for $patience is_blue $point || return 1
  xdotool mousemove $point click 1
  wait_for $patience bash -c "grep -qs Begin '$2'/*.log"
}

# Presses Ctrl+Q and waits for the program to end; sets program_status and
# close_ms, the milliseconds from the key to the end.
close_by_key() {
  local start=$(date +%s%N)
  press ctrl+q
  wait_for_exit "$1"
  close_ms=$((($(date +%s%N) - start) / 1000000))
}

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
