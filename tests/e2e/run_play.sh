#!/usr/bin/env bash
# Runs one shipped play script on a fresh data folder.
# A line "# args: ..." in the script adds runner options (for example the first scene).
set -euo pipefail
runner=$1 content=$2 script=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
args=$(sed -n 's/^# args: *//p' "$script" | head -n 1)
# shellcheck disable=SC2086
"$runner" run --content "$content" --data "$data" --script "$script" --trace $args
