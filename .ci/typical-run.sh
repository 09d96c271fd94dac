#!/usr/bin/env bash
# Uses one superpose as a user would, in FOLDER: writes the example profiles with its example
# tool, then runs the dialogue's typical session (answers 6, 100, 200, an empty line, return).
# Console output and exit status go to files in FOLDER, so two runs compare with `diff -r`.
# Usage: typical-run.sh FOLDER SUPERPOSE SUPERPOSE-EXAMPLES [LAUNCHER...]  (LAUNCHER: e.g. wine)
set -euo pipefail
folder=$1
superpose=$(realpath "$2")
examples=$(realpath "$3")
shift 3

mkdir -p "$folder"
cd "$folder"
# Relative to the current folder, so that a Windows program under wine needs no path mapping.
"$@" "$examples"

status=0
printf '6\n100\n200\n\n\n' | "$@" "$superpose" >dialogue-console.txt || status=$?
echo "$status" >dialogue-status.txt
test -s 06DHW003.txt || { echo "$superpose: the dialogue wrote no 06DHW003.txt"; exit 1; }
