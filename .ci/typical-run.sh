#!/usr/bin/env bash
# Uses one superpose as a user would, in FOLDER: writes the example profiles with its example
# tool, runs the dialogue's typical session (answers 6, 100, 200, an empty line, return), then
# `superpose add -t 6 100 200 -o x.txt`. Console output and exit statuses go to files in FOLDER,
# so that two runs compare with `diff -r`.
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

status=0
"$@" "$superpose" add -t 6 100 200 -o x.txt </dev/null >add-output.txt 2>add-errors.txt || status=$?
echo "$status" >add-status.txt
cmp 06DHW003.txt x.txt || { echo "$superpose: add and the dialogue wrote different sums"; exit 1; }
