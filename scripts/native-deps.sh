#!/usr/bin/env bash
# Builds Bullet and Recast/Detour as static archives from Debian's own source packages, once, into
# build/native-deps/prefix, with the compiler and flags Debian builds its packages with, so the physics
# computes the same bits as with Debian's shared libraries. CMake links them in when the prefix exists and
# Debian's shared libraries when it does not. Called by scripts/setup.sh; never fails it: where the sources
# cannot be fetched or built it says so in one line.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps=$root/build/native-deps
prefix=$deps/prefix
jobs=${JOBS:-$(nproc)}
[ -d "$prefix" ] && exit 0

# shellcheck source-path=SCRIPTDIR source=lib/debian-sources.sh
source "$root/scripts/lib/debian-sources.sh"
debian_sources "$deps"
mkdir -p "$deps"
log=$deps/build.log
: >"$log"

give_up() {
    # The next set-up asks the source lists again.
    rm -f "$apt_dir/lists/fetched"
    echo "static Bullet and Recast/Detour not built ($1, $log): linking Debian's shared libraries"
    exit 0
}

bullet=$(unpack bullet 2>>"$log") || give_up "no source package bullet"
recast=$(unpack recastnavigation 2>>"$log") || give_up "no source package recastnavigation"

# Debian's own package flags; -g0 since nobody debugs into them here, and no fused multiply-adds, like the
# project's own code.
flags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -g0 -ffp-contract=off"
partial=$deps/prefix.partial
rm -rf "$partial"

# build_static SOURCE BUILD TARGET... [-- CMAKE OPTION...]: the targets as position-independent archives,
# the executables being position-independent.
build_static() {
    local src=$1 dir=$2 targets=() options=()
    shift 2
    while [ $# -gt 0 ] && [ "$1" != -- ]; do targets+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    options=("$@")
    CC=gcc CXX=g++ CFLAGS=$flags CXXFLAGS=$flags cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO=-DNDEBUG -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-DNDEBUG \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON "${options[@]}" >>"$log" 2>&1 &&
        cmake --build "$dir" -j"$jobs" --target "${targets[@]}" >>"$log" 2>&1
}

started=$(date +%s)
build_static "$bullet" "$deps/build-bullet" BulletDynamics BulletCollision LinearMath -- \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF || give_up "Bullet did not build"
build_static "$recast" "$deps/build-recast" Recast Detour DetourCrowd -- -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF || give_up "Recast/Detour did not build"

mkdir -p "$partial/lib" "$partial/include/bullet" "$partial/include/recastnavigation"
find "$deps/build-bullet" "$deps/build-recast" -name '*.a' -exec cp {} "$partial/lib/" \;
(cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$partial/include/bullet/" \;)
cp "$recast"/Recast/Include/*.h "$recast"/Detour/Include/*.h "$recast"/DetourCrowd/Include/*.h \
    "$partial/include/recastnavigation/"
mv "$partial" "$prefix"
echo "static Bullet and Recast/Detour built in $(($(date +%s) - started))s: $prefix"
