#!/usr/bin/env bash
# Compiles a file that must not compile and checks that each expected message is in the errors.
# usage: expect_errors.sh COMPILER SOURCE_ROOT FILE MESSAGE...
set -u
compiler=$1 root=$2 file=$3
shift 3
if out=$("$compiler" -std=c++20 -fsyntax-only -I"$root" "$file" 2>&1); then
    echo "$file compiled, but must not"
    exit 1
fi
status=0
for message in "$@"; do
    if ! grep -qF -- "$message" <<<"$out"; then
        echo "missing error: $message"
        status=1
    fi
done
[ $status -eq 0 ] || echo "$out" | grep -E "error" | head -20
exit $status
