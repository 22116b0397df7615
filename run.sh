#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game
# (for example: ./run.sh --headless --frames 600).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

BUILD_DIR="${WT_BUILD_DIR:-build/release}"
cmake --preset release -B "$BUILD_DIR" >/dev/null
cmake --build "$BUILD_DIR" -j "${WT_JOBS:-$(nproc)}" --target wardrobe-tales

GAME="$BUILD_DIR/app/wardrobe-tales"
headless=0
for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display is available, so the game cannot open its window."
  echo "Run it headless:      ./run.sh --headless --frames 600"
  echo "or under a virtual display: xvfb-run -s '-screen 0 1080x1920x24' ./run.sh"
  exit 1
fi
exec "$GAME" --content-dir "$(pwd)/content" "$@"
