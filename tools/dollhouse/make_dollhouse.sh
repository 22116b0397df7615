#!/bin/sh
# Redraws the doll house's art and rewrites its content records; check the result in.
set -e
cd "$(dirname "$0")/../.."
python3 tools/dollhouse/make_dollhouse.py
