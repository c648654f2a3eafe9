#!/usr/bin/env bash
# Runs one shipped play script on a fresh data folder.
# A line "# args: ..." in the script adds runner options (for example the first scene).
# A line "# after: OTHER.play" first plays that script (same folder) on the same data folder,
# for a script that starts from the progress another one leaves.
set -euo pipefail
runner=$1 content=$2 script=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
play() {
  local args
  args=$(sed -n 's/^# args: *//p' "$1" | head -n 1)
  # shellcheck disable=SC2086
  "$runner" run --content "$content" --data "$data" --script "$1" --trace $args
}
before=$(sed -n 's/^# after: *//p' "$script" | head -n 1)
if [[ -n $before ]]; then
  echo "== after $before =="
  play "$(dirname "$script")/$before"
  echo "== $(basename "$script") =="
fi
play "$script"
