#!/usr/bin/env bash
# The bash completion, as bash calls it: the options are those of --help, the worksheets
# are the .cp files of the -C folder or the current one, and a path completes to folders
# and worksheet files.
set -euo pipefail
BUILD=$(cd "${1:?build directory}" && pwd)
SOURCE=$(cd "${2:?source directory}" && pwd)
TMP=$(mktemp -d "${TMPDIR:-/tmp}/korvel-completion.XXXXXX")
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Completes the words given (the last is the one being typed) in folder $1; prints the
# candidates, one a line, sorted.
complete_in() {
  local dir=$1
  shift
  (cd "$dir" && bash -c 'source "$0"; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _korvel; printf "%s\n" "${COMPREPLY[@]}"' "$SOURCE/share/bash-completion/korvel" "$@") |
    sed '/^$/d' | sort
}

# Every option of --help, long and short, and no other.
expected=$("$BUILD/korvel" --help | grep -oE '^(  -[A-Za-z], |      )--[a-z-]+' |
  tr ',' '\n' | tr -d ' ' | sed '/^$/d' | sort)
[[ $expected == *--print* && $expected == *-C* ]] || fail "no options in --help: $expected"
got=$(complete_in "$TMP" korvel -)
[ "$got" = "$expected" ] || fail "options: $(diff <(echo "$expected") <(echo "$got") | tr '\n' ' ')"
[ "$(complete_in "$TMP" korvel --js)" = "--json" ] || fail "--js does not complete to --json"

# Worksheet names: the pairs' .cp files in upper case, as the prompt takes them, and nothing
# that is no worksheet name.
mkdir -p "$TMP/trips" "$TMP/here"
touch "$TMP/trips/TRIP1.cp" "$TMP/trips/TRIP1.nvg" "$TMP/trips/trip2.CP" "$TMP/trips/notes.txt" \
  "$TMP/trips/TOOLONGNAME.cp" "$TMP/here/LOCAL.cp"
[ "$(complete_in "$TMP" korvel -C "$TMP/trips" --csv t | tr '\n' ' ')" = "TRIP1 TRIP2 " ] ||
  fail "-C DIR --csv t: $(complete_in "$TMP" korvel -C "$TMP/trips" --csv t | tr '\n' ' ')"
[ "$(complete_in "$TMP/trips" korvel --print '' | tr '\n' ' ')" = "TRIP1 TRIP2 " ] ||
  fail "names in the current folder"
[ "$(complete_in "$TMP/here" korvel --directory "$TMP/trips" TR | tr '\n' ' ')" = "TRIP1 TRIP2 " ] ||
  fail "--directory DIR"
[ "$(complete_in "$TMP/here" korvel '' | tr '\n' ' ')" = "LOCAL " ] || fail "the window's name"

# A path: folders and the worksheet files in them.
[ "$(complete_in "$TMP" korvel --check trips/T | tr '\n' ' ')" = "trips/TOOLONGNAME.cp trips/TRIP1.cp trips/TRIP1.nvg " ] ||
  fail "path: $(complete_in "$TMP" korvel --check trips/T | tr '\n' ' ')"
# Arguments of their own kind.
[ "$(complete_in "$TMP" korvel --type '' | tr '\n' ' ')" = "1 2 3 4 " ] || fail "--type"
[ "$(complete_in "$TMP" korvel -C tr)" = "trips" ] || fail "-C completes folders"
echo "completion test passed"
