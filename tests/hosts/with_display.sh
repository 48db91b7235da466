#!/bin/sh
# Runs a test program with an X display of its own when xvfb-run is there (so
# a test that ends its window system connection, or a window left by another
# test, cannot disturb the next), else the display already set. Without either
# the program runs as is and skips the cases that need a window.
if command -v xvfb-run >/dev/null 2>&1; then
  # Use the X display for real rather than SDL's offscreen fallback.
  export SDL_VIDEODRIVER=x11
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
fi
if [ -n "$DISPLAY" ] && command -v xdpyinfo >/dev/null 2>&1 && xdpyinfo >/dev/null 2>&1; then
  export SDL_VIDEODRIVER=x11
  exec "$@"
fi
exec "$@"
