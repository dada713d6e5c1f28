# Sourced by the scripts that run the programs on a virtual display of their own (demo.sh,
# soak.sh). The caller sets prefix (the Wine prefix) and adds each program it starts to pids;
# on exit the programs end, then whatever else Wine runs for the prefix, then the display.

pids=()
xvfb_pid=

wineserver_of_prefix() { WINEPREFIX=$prefix timeout 60 /usr/lib/wine/wineserver "$@" || true; }

end_desktop() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver_of_prefix -k
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap end_desktop EXIT

# Starts Xvfb on the first free display number from 90 and exports DISPLAY.
start_display() {
  local display=90
  while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:$display
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && return 0; sleep 0.2; done
  echo "$(basename "$0"): the virtual display :$display did not start" >&2
  return 1
}
