#!/usr/bin/env bash
# Runs one fuzz target for longer than the tests do, building the clang tree first.
# Usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer flags...]
#   TARGET: content prefs remote_values ads consent png svg driver_command
# Inputs it finds are kept in build/fuzz-corpus/TARGET (given back to it on the next run beside
# the seeds in fuzz/corpus/TARGET); a crash is written to build/fuzz-artifacts/ and ends the run.
# Add the crashing input to fuzz/corpus/TARGET once it is fixed, so every run tries it again.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
TARGET="$1"
SECONDS_TO_RUN="$2"
shift 2
if [ ! -d "fuzz/corpus/$TARGET" ]; then
  echo "no fuzz target '$TARGET' (see fuzz/corpus/)" >&2
  exit 2
fi

BUILD_DIR="${WT_CLANG_BUILD_DIR:-build/clang}"
cmake --preset clang-fuzz -B "$BUILD_DIR" >/dev/null
cmake --build "$BUILD_DIR" --target "fuzz_$TARGET" -j "${WT_JOBS:-$(nproc)}"

FOUND="build/fuzz-corpus/$TARGET"
ARTIFACTS="build/fuzz-artifacts"
mkdir -p "$FOUND" "$ARTIFACTS"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp}"
# lsan.supp names a frame of SDL_image that only the slow unwinder finds.
if [ "$TARGET" = svg ]; then ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"; fi
exec "$BUILD_DIR/fuzz/fuzz_$TARGET" -max_total_time="$SECONDS_TO_RUN" -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$ARTIFACTS/$TARGET-" "$@" "$FOUND" "fuzz/corpus/$TARGET"
