#!/usr/bin/env bash
# Kills the game at random moments of its autoplay many more times than the test suite does.
# Usage: scripts/crash-soak.sh [KILLS] [SEED]   (default 200 kills, seed from the clock)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${WT_TEST_BUILD_DIR:-build/test}"
if [ ! -x "$BUILD_DIR/tests/test_app" ]; then
  echo "no $BUILD_DIR/tests/test_app: build the tests first (./test.sh)" >&2
  exit 2
fi
export WT_CRASH_KILLS="${1:-200}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export WT_CRASH_SEED="${2:-$(date +%s)}"
echo "crash soak: $WT_CRASH_KILLS kills, seed $WT_CRASH_SEED"
exec "$BUILD_DIR/tests/test_app" --gtest_filter='CrashSafetyTest.*'
