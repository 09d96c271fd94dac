#!/usr/bin/env bash
# Installs those of the named Debian packages that are missing (checked with dpkg -s); does
# nothing when all are there or on a machine without dpkg. Used by the Makefile and CI.
set -euo pipefail

command -v dpkg >/dev/null || exit 0
need=()
for pkg in "$@"; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
[ ${#need[@]} -eq 0 ] && exit 0
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${need[@]}"
