#!/usr/bin/env bash
# Sets up, builds and runs the headless demo play-through.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target triform
exec build/release/app/triform demo "$@"
