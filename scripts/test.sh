#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite with warnings as errors: the normal build, the
# AddressSanitizer + UndefinedBehaviorSanitizer build and the clang build (the fuzz preset), each with
# its tests, then a bounded run of every fuzz target; then, where Debian's chromium and emscripten are
# installed, the browser build and its tests (scripts/web.sh, scripts/web-test.sh).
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
if command -v chromium >/dev/null && command -v emcc >/dev/null; then
    echo "== browser build and tests"
    JOBS=$jobs scripts/web.sh
    JOBS=$jobs scripts/web-test.sh
else
    echo "== browser tests skipped: chromium and emscripten are not both installed (scripts/web.sh installs them)"
fi
