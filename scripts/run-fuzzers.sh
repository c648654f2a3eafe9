#!/usr/bin/env bash
# Runs every fuzz target of a build for a given time on seeds from the shipped content.
#   scripts/run-fuzzers.sh BUILD_DIR SECONDS
# New inputs go to BUILD_DIR/fuzz-corpus/<target>, crashes to BUILD_DIR/fuzz-crashes; the script
# fails on the first target that crashes, leaks or trips a sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build folder}
seconds=${2:-30}
corpus=$build/fuzz-corpus
crashes=$build/fuzz-crashes
mkdir -p "$crashes"

seed() {  # target, files...
  local dir=$corpus/$1
  shift
  mkdir -p "$dir"
  cp "$@" "$dir/"
}
seed scene content/scenes/*.json
seed project content/project.json
seed assets content/assets.json
seed playscript content/play/*.play
# A real store: what the shipped first start leaves.
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
"$build/app/nighttape" run --content content --data "$store" \
  --script content/play/demo_first.play >/dev/null 2>&1 || true
mkdir -p "$corpus/prefs"
[ -f "$store/prefs.sqlite" ] && cp "$store/prefs.sqlite" "$corpus/prefs/first_start.sqlite"
printf 'SQLite format 3\0' >"$corpus/prefs/header_only"

# Targets run side by side, as many at a time as there are cores (FUZZ_JOBS to override).
jobs=${FUZZ_JOBS:-$(nproc)}
run_target() {  # target
  local target=$1 log=$build/fuzz-$1.log
  "$build/fuzz/fuzz_$target" "$corpus/$target" -max_total_time="$seconds" \
    -max_len=65536 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$crashes/$target-" \
    -print_final_stats=1 >"$log" 2>&1
}
targets=(scene project assets playscript prefs)
declare -A pid_of
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzz: $target for ${seconds}s"
  run_target "$target" &
  pid_of[$target]=$!
done

status=0
for target in "${targets[@]}"; do
  log=$build/fuzz-$target.log
  if ! wait "${pid_of[$target]}"; then
    echo "fuzz: $target FAILED (see $log and $crashes)"
    tail -40 "$log"
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$log" | sed "s/^/  $target /" || true
done
exit $status
