# Sourced by the scripts that run the programs on a virtual display of their own (test.sh,
# demo.sh, soak.sh, bench.sh, mutants.sh). The caller sets prefix (the Wine prefix) and adds each
# program it starts to pids; on exit the programs end, then whatever else Wine runs for the
# prefix, then the display.

pids=()
xvfb_pid=

# The prefix and those of the other code pages beside it (cmake/wine-run.sh).
wineserver_of_prefix() {
  local each
  for each in "$prefix" "$prefix"-cp*; do
    [ -d "$each" ] || [ "$each" = "$prefix" ] || continue
    WINEPREFIX=$each timeout 60 /usr/lib/wine/wineserver "$@" || true
  done
}

end_desktop() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver_of_prefix -k
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap end_desktop EXIT

# Starts Xvfb (screen WxHxD, default 1920x1080x24) on a display number of its own and exports
# DISPLAY. The server itself takes the first free number and reports it (-displayfd), so two
# runs started together cannot both take the same one.
start_display() {
  local number_file display
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1:-1920x1080x24}" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    display=$(tr -dc 0-9 <"$number_file")
    [ -n "$display" ] && [ -e "/tmp/.X11-unix/X$display" ] && break
    display=
    sleep 0.2
  done
  rm -f "$number_file"
  if [ -z "$display" ]; then
    echo "$(basename "$0"): the virtual display did not start" >&2
    return 1
  fi
  export DISPLAY=:$display
}
