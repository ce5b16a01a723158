#!/usr/bin/env bash
# Builds the fuzz preset (clang) and runs every libFuzzer target it holds for a bounded time each.
# A target `<name>_fuzz` starts from the seeds in fuzz/corpus/<name>/ and uses fuzz/<name>.dict when
# there is one; new inputs go to a scratch folder, so the seeds in the tree stay as they are, and a
# crash, a broken property or a slow input leaves its input in build/fuzz/artifacts/.
# Usage: scripts/fuzz.sh SECONDS
set -euo pipefail

seconds="${1:-}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: $0 SECONDS   (a whole number of seconds for each target)" >&2
    exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

shopt -s nullglob
targets=(build/fuzz/fuzz/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then
    echo "$0: no fuzz targets in build/fuzz/fuzz/" >&2
    exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p build/fuzz/artifacts
failed=()
for target in "${targets[@]}"; do
    name="$(basename "$target" _fuzz)"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
             -artifact_prefix="build/fuzz/artifacts/$name-")
    [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
    corpora=("$scratch/$name")
    mkdir -p "$scratch/$name"
    [ -d "fuzz/corpus/$name" ] && corpora+=("fuzz/corpus/$name")
    echo "== $name: $seconds s"
    "$target" "${options[@]}" "${corpora[@]}" || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "$0: fuzz targets that failed: ${failed[*]} (inputs in build/fuzz/artifacts/)" >&2
    exit 1
fi
