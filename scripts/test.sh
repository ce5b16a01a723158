#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite with warnings as errors: the normal build, the
# AddressSanitizer + UndefinedBehaviorSanitizer build and the clang build (the fuzz preset), each with
# its tests, then a bounded run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
for preset in default sanitize fuzz; do
    echo "== $preset build"
    cmake --preset "$preset" -DTRIFORM_WERROR=ON >/dev/null
    cmake --build --preset "$preset" -j"$jobs"
    ctest --preset "$preset" -j"$jobs"
done
echo "== fuzz targets (bounded runs)"
scripts/fuzz.sh 20
