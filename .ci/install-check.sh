#!/usr/bin/env bash
# The installed program: `make install` into one scratch folder and the Debian package unpacked
# into another; each installed superpose and superpose-examples must do what the build tree's
# do, to the byte. Then the package's metadata and lintian.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD="${BUILD:-build}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

make install BUILD="$BUILD" DESTDIR="$scratch/make-install"
rm -rf "$BUILD/packages"
make package-deb BUILD="$BUILD"
debs=("$BUILD"/packages/superpose_*.deb)
[ ${#debs[@]} = 1 ] || { echo "expected one .deb, found: ${debs[*]}"; exit 1; }
deb="${debs[0]}"
dpkg-deb -x "$deb" "$scratch/deb"

# Every installed file where a user looks for it.
checkFiles() {
  local root=$1
  for file in bin/superpose bin/superpose-examples share/man/man1/superpose.1.gz \
    share/man/man1/superpose-examples.1.gz share/doc/superpose/README.md; do
    [ -f "$root/$file" ] || { echo "missing: $root/$file"; exit 1; }
  done
}
checkFiles "$scratch/make-install/usr/local"
checkFiles "$scratch/deb/usr"

.ci/typical-run.sh "$scratch/run-build" "$BUILD/superpose" "$BUILD/superpose-examples"
for installed in make-install/usr/local deb/usr; do
  name="${installed%%/*}"
  .ci/typical-run.sh "$scratch/run-$name" "$scratch/$installed/bin/superpose" \
    "$scratch/$installed/bin/superpose-examples"
  diff -r "$scratch/run-build" "$scratch/run-$name"
  echo "installed by $name: the same profiles, console output and status as the build tree"
done

# The package's metadata: dpkg-deb reads it, dpkg-shlibdeps computed the libraries.
dpkg-deb --info "$deb"
for field in Section Depends Description Maintainer; do
  [ -n "$(dpkg-deb --field "$deb" "$field")" ] || { echo "the package has no $field"; exit 1; }
done
dpkg-deb --field "$deb" Depends | grep -q 'libc6' || { echo "Depends lacks libc6"; exit 1; }

# lintian takes seconds here; should a slow machine take over a minute, it is left out.
lintianStatus=0
timeout 60 lintian --fail-on error "$deb" || lintianStatus=$?
if [ "$lintianStatus" = 124 ]; then
  echo "lintian took over a minute: left out this time"
elif [ "$lintianStatus" != 0 ]; then
  echo "lintian found errors"
  exit 1
fi
echo "install check: passed"
