#!/bin/sh
# The Debian package: built with CPack from the install rules, its dependencies named, installed
# with apt as a player would, the installed checker run on an installed map, and removed again.
# Installing needs root; elsewhere the test is skipped (exit 77) after the package is checked.
set -eu
build=$1
source=$2

cmake --build "$build" --target package >/dev/null
deb=$(ls "$build"/package/cratewright_*_*.deb)
info=$(dpkg-deb --info "$deb")
echo "$info" | grep -q '^ Depends:.*timgm6mb-soundfont' || { echo "the sound bank is not a dependency"; exit 1; }
echo "$info" | grep -q '^ Depends:.*libqt6widgets6' || { echo "the Qt libraries are not dependencies"; exit 1; }
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/cratewright ./usr/bin/cratewright-check ./usr/share/cratewright/map/21.map \
            ./usr/share/applications/example.velmorant.Cratewright.desktop \
            ./usr/share/icons/hicolor/scalable/apps/cratewright.svg ./usr/share/man/man6/cratewright.6; do
  echo "$contents" | grep -q " $path\$" || { echo "the package lacks $path"; exit 1; }
done
if echo "$contents" | grep -q -e 'bench_' -e 'test_' -e 'fuzz_'; then
  echo "the package holds tests or benchmarks"; exit 1
fi

if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
  echo "SKIPPED: installing the package system-wide needs root and apt"
  exit 77
fi
if dpkg-query -W -f='${Status}' cratewright 2>/dev/null | grep -q "install ok installed"; then
  echo "SKIPPED: a cratewright package is installed already; it is left alone"
  exit 77
fi
trap 'DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq cratewright >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
/usr/bin/cratewright-check /usr/share/cratewright/map/01.map "$source/tests/data/solutions/01.cwm"
test -x /usr/bin/cratewright
echo "package: ok"
