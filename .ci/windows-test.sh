#!/usr/bin/env bash
# The Windows leg: cross-builds program and tests with mingw-w64 and runs the suite under wine,
# headless, in a wine prefix of its own that is removed afterwards; then packs the Windows zip
# and runs the programs in it. Installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD="${BUILD:-build-windows}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
CMAKE_FLAGS="${CMAKE_FLAGS:-}"

need=()
for pkg in cmake make googletest g++-mingw-w64-x86-64 wine wine64 libcli11-dev nlohmann-json3-dev; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${need[@]}"
fi

# Wine without a display, without dialogs, debugger or crash dumps in the program's output.
prefixRoot="$(mktemp -d)"
export WINEPREFIX="$prefixRoot/wine" WINEDEBUG=-all LANG=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
cleanUp() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefixRoot"
}
trap cleanUp EXIT
wineserver -p
wineboot -i >/dev/null 2>&1

# Test discovery runs the .exe through wine, so the build needs the wine set-up too.
# shellcheck disable=SC2086
cmake -S . -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DSUPERPOSE_WERROR=ON $CMAKE_FLAGS
cmake --build "$BUILD" -j "$JOBS"
# Under wine a break signal sent to a console program is now and then not delivered; a test that
# fails is run once more before it counts (natively every test must pass the first time).
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --repeat until-pass:2

# The Windows zip, unpacked as a user would: its programs under wine do what the build's do.
rm -rf "$BUILD/packages"
(cd "$BUILD" && cpack -G ZIP)
zips=("$BUILD"/packages/superpose-*-windows-x86_64.zip)
[ ${#zips[@]} = 1 ] || { echo "expected one zip, found: ${zips[*]}"; exit 1; }
zip="$(realpath "${zips[0]}")"
unpacked="$prefixRoot/unzipped"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
zipFolder=("$unpacked"/superpose-*-windows-x86_64)
for file in superpose.exe superpose-examples.exe README.txt HOW-TO-START.txt; do
  [ -f "${zipFolder[0]}/$file" ] || { echo "the zip lacks $file"; exit 1; }
done
.ci/typical-run.sh "$prefixRoot/run-build" "$BUILD/superpose.exe" "$BUILD/superpose-examples.exe" wine
.ci/typical-run.sh "$prefixRoot/run-zip" "${zipFolder[0]}/superpose.exe" \
  "${zipFolder[0]}/superpose-examples.exe" wine
diff -r "$prefixRoot/run-build" "$prefixRoot/run-zip"
echo "Windows zip: the same profiles, console output and status as the build tree"
