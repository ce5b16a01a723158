#!/usr/bin/env bash
# Tests the browser build: the host, markup and game-flow test programs built with emscripten and run
# under node through CTest, then the page in headless Chromium (tests/web/page_test.mjs), driven over the
# DevTools protocol by npm's playwright-core (pinned in tests/web/package-lock.json; it never downloads a
# browser: it drives Debian's chromium). Run scripts/web.sh first: it builds the libraries and the page.
#   scripts/web-test.sh [--units-only|--page-only]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${JOBS:-4}
export NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_LIBDIR=$root/build/web-deps/prefix/lib/pkgconfig

units=1 page=1
case ${1:-} in
--units-only) page=0 ;;
--page-only) units=0 ;;
"") ;;
*) echo "usage: scripts/web-test.sh [--units-only|--page-only]" >&2; exit 2 ;;
esac

[ -d build/web-cmake ] || { echo "no browser build yet: run scripts/web.sh first" >&2; exit 1; }
status=0
started=$(date +%s)
if [ "$units" = 1 ]; then
    echo "== test programs under node"
    cmake --build --preset web -j"$jobs" --target host_tests flow_tests markup_tests
    ctest --preset web -j"$jobs" || status=1
fi
if [ "$page" = 1 ]; then
    echo "== the page in chromium"
    (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
    node tests/web/page_test.mjs || status=1
fi
echo "== browser tests took $(($(date +%s) - started)) s"
exit $status
