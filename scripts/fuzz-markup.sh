#!/usr/bin/env bash
# Builds the markup fuzzer (CMake preset "fuzz") and runs it for a bounded
# time over the seed corpus.
# Usage: scripts/fuzz-markup.sh [SECONDS]   (default 30)
set -euo pipefail

seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: $0 [SECONDS]   (a whole number of seconds, default 30)" >&2
    exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target markup_fuzz

# New inputs go to a scratch corpus so that the seeds in the tree stay as they are.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p build/fuzz/artifacts
build/fuzz/fuzz/markup_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -dict=fuzz/markup.dict -artifact_prefix=build/fuzz/artifacts/ -print_final_stats=1 \
    "$work" fuzz/corpus/markup
