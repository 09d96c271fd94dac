#!/bin/sh
# Checks that a manual page documents exactly the command line as built: every command and
# option that the program's --help texts list is in the page, and every option the page names
# is one that the program (or one of the other programs given) has.
# Usage: manual_page_options_test.sh PAGE PROGRAM [OTHER_PROGRAM...]
set -u
page=$1
program=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The page as man shows it, one paragraph a line (no hyphenation), without overstrikes.
mandoc -T ascii -O width=1000 "$page" | sed 's/.\x08//g' >"$work/page.txt" || exit 1
sed -n '/^SYNOPSIS/,/^[A-Z]/p' "$work/page.txt" >"$work/synopsis.txt"
sed -n '/^COMMANDS/,/^[A-Z]/p' "$work/page.txt" >"$work/commands.txt"

# The command names under "Subcommands:" in a --help text.
commandsOf() {
  sed -n '/^Subcommands:/,/^$/p' "$1" | awk 'NR > 1 && NF > 0 { print $1 }'
}
# The option names of a --help text: the first word of each line that starts with a dash,
# split at commas ("-t,--step" gives -t and --step).
optionsOf() {
  sed -n 's/^ *\(-[^ ]*\).*/\1/p' "$1" | tr ',' '\n' | sed -n '/^-/p'
}

status=0
"$program" --help </dev/null >"$work/help.txt" 2>&1 || { echo "$program --help failed"; exit 1; }
optionsOf "$work/help.txt" >"$work/options.txt"
for command in $(commandsOf "$work/help.txt"); do
  "$program" "$command" --help </dev/null >"$work/help-$command.txt" 2>&1 ||
    { echo "$program $command --help failed"; exit 1; }
  optionsOf "$work/help-$command.txt" >>"$work/options.txt"
  if ! grep -q "^ *$(basename "$program") $command " "$work/synopsis.txt"; then
    echo "the command '$command' has no line in the page's SYNOPSIS"
    status=1
  fi
  if ! grep -q "^ *$command " "$work/commands.txt"; then
    echo "the command '$command' has no entry under COMMANDS"
    status=1
  fi
done
sort -u "$work/options.txt" -o "$work/options.txt"

# Every option of the program is in the page, as a word of its own.
while read -r option; do
  if ! grep -q -e "\(^\|[^-[:alnum:]]\)$option\([^-[:alnum:]]\|$\)" "$work/page.txt"; then
    echo "the page does not document $option"
    status=1
  fi
done <"$work/options.txt"

# Every long option the page names belongs to the program or to one of the others given.
for other in "$@"; do
  "$other" --help </dev/null >"$work/other.txt" 2>&1 || { echo "$other --help failed"; exit 1; }
  optionsOf "$work/other.txt" >>"$work/options.txt"
done
for option in $(grep -o -e '--[a-z][a-z0-9-]*' "$work/page.txt" | sort -u); do
  if ! grep -q -x -e "$option" "$work/options.txt"; then
    echo "the page documents $option, which no program here has"
    status=1
  fi
done

[ "$status" = 0 ] && echo "$page: every command and option, and no other"
exit "$status"
