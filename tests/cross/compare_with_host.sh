#!/usr/bin/env bash
# usage: compare_with_host.sh SESSION HOST_PROGRAM -- COMMAND...
# Feeds the USI session to the host program and to COMMAND (the cross-built
# program behind its emulator) and fails unless both write the same bytes to
# standard output and end with the same exit status.
set -uo pipefail
[ $# -ge 4 ] && [ "$3" = "--" ] || { echo "usage: $0 SESSION HOST_PROGRAM -- COMMAND..." >&2; exit 2; }
session=$1 host=$2
shift 3
[ -r "$session" ] || { echo "cannot read session $session" >&2; exit 1; }
[ -x "$host" ] || { echo "host program $host is not built" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$host" <"$session" >"$out/host.out" 2>"$out/host.err"
host_status=$?
"$@" <"$session" >"$out/target.out" 2>"$out/target.err"
target_status=$?

status=0
if [ "$host_status" -ne "$target_status" ]; then
  echo "exit status differs: host $host_status, target $target_status"
  status=1
fi
if ! cmp -s "$out/host.out" "$out/target.out"; then
  echo "standard output differs (- host, + target):"
  diff -a -u "$out/host.out" "$out/target.out" | sed 's/\r/<CR>/g'
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "--- host stderr"; cat "$out/host.err"
  echo "--- target stderr"; cat "$out/target.err"
else
  echo "same output ($(wc -c <"$out/host.out") bytes) and exit status $host_status"
fi
exit "$status"
