#!/bin/sh
# Checks the manual pages as `man` shows them: groff with every warning, and mandoc's lint
# (warnings and worse; its style notes are left out). Any message fails the test.
# Usage: manual_pages_test.sh PAGE...
set -u
status=0
for tool in groff mandoc; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (make test installs it)"
    exit 1
  fi
done
for page in "$@"; do
  messages=$(groff -ww -man -z "$page" 2>&1) || status=1
  lint=$(mandoc -T lint -W warning "$page" 2>&1) || status=1
  messages=$(printf '%s\n%s' "$messages" "$lint" | sed '/^$/d')
  if [ -n "$messages" ]; then
    printf '%s:\n%s\n' "$page" "$messages"
    status=1
  fi
done
[ "$status" = 0 ] && echo "$# manual pages: no warnings"
exit "$status"
