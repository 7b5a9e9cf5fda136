#!/bin/sh
# Makes the 21 level maps (data/map/NN.map) and their shipped solutions
# (tests/data/solutions/NN.cwm) from the designs in levels.txt.
#
#   tools/solve/make-levels.sh [BUILD_DIR] [--only N] [--list]
#
# Levels with a recorded "pick" are remade at once; remove a level's pick to search its
# candidates again (minutes for the big ones), then record the pick the generator prints.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
[ $# -gt 0 ] && shift
cmake --build "$build" --target cratewright-levelgen
mkdir -p "$root/data/map" "$root/tests/data/solutions"
"$build/bin/cratewright-levelgen" "$root/tools/solve/levels.txt" "$root/data/map" \
    --solutions "$root/tests/data/solutions" "$@"
