#!/usr/bin/env bash
# Runs a 64-bit test program with the Wine loader that can also start 32-bit
# programs (scripts/wine32.sh sets it up); without it the run is skipped.
loader="$1"
shift
if [ ! -x "$loader" ]; then
    echo "skipped: no 32-bit Wine at $loader; scripts/test unpacks it there"
    exit 77
fi
# scripts/test gives the 32-bit suite a Wine world of its own.
[ -n "${TESSOREL_I686_WINEPREFIX:-}" ] && export WINEPREFIX="$TESSOREL_I686_WINEPREFIX"
[ -n "${TESSOREL_I686_DISPLAY:-}" ] && export DISPLAY="$TESSOREL_I686_DISPLAY"
exec "$loader" "$@"
