#!/usr/bin/env bash
# Installs what is missing, checks the format, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings as errors) and runs every test; then builds the program,
# the tools and the fuzz targets with clang and runs each fuzz target for a few seconds. Exits
# non-zero on any failure. WT_TEST_BUILD_DIR and WT_CLANG_BUILD_DIR put the builds elsewhere;
# WT_JOBS sets the parallel jobs; WT_FUZZ_SECONDS each fuzz target's run.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

# Every tracked C++ file as the formatter would leave it.
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "Some files are not formatted: run clang-format -i on the files named above." >&2
  exit 1
fi

PRESET=sanitizer-test
BUILD_DIR="${WT_TEST_BUILD_DIR:-build/test}"
JOBS="${WT_JOBS:-$(nproc)}"

cmake --preset "$PRESET" -B "$BUILD_DIR"
cmake --build "$BUILD_DIR" -j "$JOBS"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 600

# The same code with the other compiler, which also builds the fuzz targets: no tests, no
# benchmarks. Their short runs start from the seeds in fuzz/corpus.
CLANG_DIR="${WT_CLANG_BUILD_DIR:-build/clang}"
cmake --preset clang-fuzz -B "$CLANG_DIR" -DWT_FUZZ_SECONDS="${WT_FUZZ_SECONDS:-4}"
cmake --build "$CLANG_DIR" -j "$JOBS"
ctest --test-dir "$CLANG_DIR" --output-on-failure -j "$JOBS" --timeout 300
