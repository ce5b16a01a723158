#!/bin/sh
# Runs one triform command and compares what it prints, byte for byte, with
# the checked-in expected text. With TRIFORM_ACCEPT=1 the output becomes the
# new expected text instead.
# usage: check.sh EXPECTED COMMAND [ARG...]
set -u
expected=$1
shift
actual=$(mktemp) || exit 1
trap 'rm -f "$actual"' EXIT

"$@" >"$actual"
status=$?
if [ "$status" -ne 0 ]; then
    cat "$actual"
    echo "golden: the command exited with status $status: $*"
    exit 1
fi
if [ "${TRIFORM_ACCEPT:-}" = 1 ]; then
    cp "$actual" "$expected"
    echo "golden: accepted $expected"
    exit 0
fi
if [ -f "$expected" ] && cmp -s "$expected" "$actual"; then
    exit 0
fi
echo "golden: the output differs from $expected"
echo "golden: first differences (- expected, + printed now):"
diff -u "$expected" "$actual" | sed -n '3,42p'
echo "golden: if the change is meant, accept it: TRIFORM_ACCEPT=1 ctest --preset default -R golden"
exit 1
