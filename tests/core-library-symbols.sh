#!/bin/sh
# The core library stands without widgets: none of the symbols it needs comes from Qt Widgets, and
# it holds the game session that the window, the tools and the server drive.
# usage: core-library-symbols.sh CORE_LIBRARY QT_WIDGETS_LIBRARY
set -eu
core=$1
widgets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

nm --undefined-only "$core" | awk '{print $NF}' | sort -u > "$work/needed"
nm -D --defined-only "$widgets" | awk '{print $NF}' | sed 's/@.*//' | sort -u > "$work/widgets"
test -s "$work/needed" || { echo "no symbols read from $core"; exit 1; }
test -s "$work/widgets" || { echo "no symbols read from $widgets"; exit 1; }

comm -12 "$work/needed" "$work/widgets" > "$work/found"
if [ -s "$work/found" ]; then
    echo "the core library uses Qt Widgets:"
    c++filt < "$work/found"
    exit 1
fi
if ! nm -C --defined-only "$core" | grep -q 'GameSession::press('; then
    echo "the core library does not define the game session"
    exit 1
fi
echo "$(wc -l < "$work/needed") symbols needed, none from Qt Widgets; the game session is inside"
