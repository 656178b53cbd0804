#!/bin/sh
# A start without a window loads no window library: the executable links none of SDL2, GL, X11, Wayland or
# PulseAudio (they come with the window module), and a headless run does not load them later either.
# Usage: loads_no_window_libraries.sh DOSSIER DATA_DIR
set -eu
dossier=$1 data=$2
window_libs='lib(SDL2|GL|OpenGL|EGL|GLX|X11|xcb|wayland|pulse)'
linked=$(ldd "$dossier")
if echo "$linked" | grep -E "$window_libs"; then
  echo "$dossier links the window libraries above" >&2
  exit 1
fi
rm -rf "$data"
printf 'frames 3\n' > "$data.scn"
LD_DEBUG=files "$dossier" --headless --data-dir "$data" --script "$data.scn" 2> "$data.log" >/dev/null
if grep -E "file=[^ ]*$window_libs" "$data.log"; then
  echo "a headless run loaded the window libraries above" >&2
  exit 1
fi
rm -rf "$data" "$data.scn" "$data.log"
