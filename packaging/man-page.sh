#!/usr/bin/env bash
# Writes a program's manual page from the help it prints, with help2man: the program's --help and
# --version, and a VERBS section with each verb's own --help. Usage: man-page.sh PROGRAM OUTPUT.1.gz "WHAT IT IS"
set -euo pipefail
program=$1
output=$2
summary=$3
include=$(mktemp)
trap 'rm -f "$include" "$include.1"' EXIT
# The verbs are the words listed under "Verbs:" in the program's help.
mapfile -t verbs < <("$program" --help | awk '/^[A-Za-z]+:$/ { inside = ($1 == "Verbs:") ; next } inside && /^  [a-z]/ { print $1 }')
if [ ${#verbs[@]} -gt 0 ]; then
  {
    echo "[VERBS]"
    for verb in "${verbs[@]}"; do
      echo ".SS $verb"
      echo ".nf"
      # Backslashes and leading dots would be read as roff requests.
      "$program" "$verb" --help | sed -e 's/\\/\\e/g' -e 's/^\./\\\&./'
      echo ".fi"
    done
  } >"$include"
fi
help2man --no-info --no-discard-stderr --name="$summary" --include="$include" --output="$include.1" "$program"
# Compressed the Debian way: no name or time stamp in the header, so the same page gives the same bytes.
gzip -9n <"$include.1" >"$output"
rm -f "$include.1"
