#!/bin/sh
# The core library stands on Qt Core alone: none of the symbols it needs comes from the other Qt
# libraries named, and it holds the game session that the window, the tools and the server drive.
# usage: core-library-symbols.sh CORE_LIBRARY FORBIDDEN_LIBRARY...
set -eu
core=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

nm --undefined-only "$core" | awk '{print $NF}' | sort -u > "$work/needed"
test -s "$work/needed" || { echo "no symbols read from $core"; exit 1; }
for library in "$@"; do
    nm -D --defined-only "$library" | awk '{print $NF}' | sed 's/@.*//' | sort -u > "$work/offered"
    test -s "$work/offered" || { echo "no symbols read from $library"; exit 1; }
    comm -12 "$work/needed" "$work/offered" > "$work/found"
    if [ -s "$work/found" ]; then
        echo "the core library uses $(basename "$library"):"
        c++filt < "$work/found"
        exit 1
    fi
done
if ! nm -C --defined-only "$core" | grep -q 'GameSession::press('; then
    echo "the core library does not define the game session"
    exit 1
fi
names=$(for library in "$@"; do printf '%s ' "$(basename "$library")"; done)
echo "$(wc -l < "$work/needed") symbols needed, none from ${names% }; the game session is inside"
