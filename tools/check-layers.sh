#!/usr/bin/env bash
# Checks the direction of the source folders' dependencies.
#   tools/check-layers.sh [source-root]        (default: the repository this script is in)
# The layers, bottom up: platform, worksheet, presentation, files, interaction, app. A file may
# include headers of its own layer and of the layers below it, never of one above. Only
# platform/ and the entry point app/main.cpp may touch the machine: SDL, <chrono>, <thread>,
# <fstream>, <filesystem> and the file functions of <cstdio>/<stdio.h>. Everything else
# (tests/, bench/, fuzz/, tools/, ...) is not a layer and is not checked.
# Each finding is printed as file:line: rule; the status is 1 when there is any, 0 otherwise.
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root"

layers=(platform worksheet presentation files interaction app)

files=()
for layer in "${layers[@]}"; do
  [ -d "$layer" ] || continue
  while IFS= read -r -d '' f; do files+=("$f"); done < <(
    find "$layer" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' \
      -o -name '*.cpp' \) -print0 | sort -z)
done
[ ${#files[@]} -eq 0 ] && { echo "check-layers: no layer sources under $root" >&2; exit 1; }

awk -v layer_list="${layers[*]}" '
BEGIN {
  n = split(layer_list, names, " ")
  for (i = 1; i <= n; ++i) rank[names[i]] = i
  # Headers that reach the machine: clock, threads, file streams, the file system.
  machine["chrono"] = 1; machine["thread"] = 1; machine["fstream"] = 1; machine["filesystem"] = 1
  # The file functions of <cstdio>. remove and rename are also names of members and of
  # <algorithm>; they count only as a free call with one or two plain arguments (see below).
  m = split("fopen freopen fclose fflush fread fwrite fgetc fgets fputc fputs getc putc " \
            "ungetc fprintf vfprintf fscanf vfscanf fseek ftell rewind fgetpos fsetpos feof " \
            "ferror clearerr setbuf setvbuf tmpfile tmpnam fileno popen pclose remove rename", \
            fns, " ")
  for (i = 1; i <= m; ++i) filefn[fns[i]] = 1
  status = 0
}
FNR == 1 {
  in_comment = 0
  split(FILENAME, parts, "/")
  own = parts[1]
  machine_ok = (own == "platform" || FILENAME == "app/main.cpp")
}
function report(msg) {
  printf "%s:%d: %s\n", FILENAME, FNR, msg
  status = 1
}
# Returns the line with comments, string and character literals blanked out, carrying an
# open /* comment over to the next line. Include lines are read before this runs.
function code_of(s,    out, i, c, d, q) {
  out = ""
  i = 1
  while (i <= length(s)) {
    c = substr(s, i, 1); d = substr(s, i, 2)
    if (in_comment) {
      if (d == "*/") { in_comment = 0; i += 2 } else i++
      continue
    }
    if (d == "//") break
    if (d == "/*") { in_comment = 1; i += 2; continue }
    if (c == "\"" || c == "\047") {
      q = c; out = out " "; i++
      while (i <= length(s)) {
        c = substr(s, i, 1)
        if (c == "\\") { i += 2; continue }
        i++
        if (c == q) break
      }
      continue
    }
    out = out c; i++
  }
  return out
}
{
  line = $0
  # An include, outside a block comment: its target and its layer.
  if (!in_comment && match(line, /^[ \t]*#[ \t]*include[ \t]*[<"][^>"]+[>"]/)) {
    inc = substr(line, RSTART, RLENGTH)
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", inc)
    quote = substr(inc, 1, 1)
    target = substr(inc, 2, length(inc) - 2)
    split(target, tp, "/")
    if (quote == "\"" && (tp[1] in rank) && rank[tp[1]] > rank[own])
      report("includes " target ", a header of " tp[1] "/, a layer above " own "/")
    if (!machine_ok) {
      base = target; sub(/\.h$/, "", base)
      if (quote == "<" && (base in machine))
        report("includes <" target ">: only platform/ and app/main.cpp reach the machine")
      if (target ~ /^SDL2?\// || target ~ /^SDL[_.A-Za-z0-9]*\.h$/)
        report("includes " target ": only platform/ and app/main.cpp use SDL")
    }
    next
  }
  code = code_of(line)
  if (machine_ok) next
  rest = code
  while (match(rest, /SDL_[A-Za-z0-9_]*/)) {
    pre = RSTART > 1 ? substr(rest, RSTART - 1, 1) : ""
    word = substr(rest, RSTART, RLENGTH)
    rest = substr(rest, RSTART + RLENGTH)
    if (pre !~ /[A-Za-z0-9_]/) { report("uses " word ": only platform/ and app/main.cpp use SDL"); break }
  }
  rest = code
  while (match(rest, /[A-Za-z_][A-Za-z0-9_]*[ \t]*\(/)) {
    start = RSTART
    word = substr(rest, RSTART, RLENGTH); sub(/[ \t]*\($/, "", word)
    before = substr(rest, 1, start - 1)
    args = substr(rest, start + RLENGTH)
    rest = args
    if (!(word in filefn)) continue
    if (before ~ /[A-Za-z0-9_]$/) continue               # part of a longer name
    if (before ~ /(\.|->)[ \t]*$/) continue                # a member of some object
    if (before ~ /::[ \t]*$/ && before !~ /(^|[^A-Za-z0-9_:])(std)?::[ \t]*$/) continue  # Other::fn
    if (word == "remove" || word == "rename") {
      # The algorithm std::remove takes a range and a value: three arguments.
      depth = 1; commas = 0
      for (k = 1; k <= length(args) && depth > 0; ++k) {
        ch = substr(args, k, 1)
        if (ch == "(") depth++
        else if (ch == ")") depth--
        else if (ch == "," && depth == 1) commas++
      }
      if (commas > 1) continue
    }
    report("calls " word "(): only platform/ and app/main.cpp use the file functions of <cstdio>")
  }
}
END { exit status }
' "${files[@]}"
