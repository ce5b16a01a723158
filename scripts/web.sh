#!/usr/bin/env bash
# Builds the game for a browser into build/web/: an HTML page, the WebAssembly module and the packed
# content. The libraries come from Debian's own source packages, built once with Debian's emscripten into
# build/web-deps/prefix. Not part of scripts/test.sh: the native test command never needs any of this.
#   scripts/web.sh                                      build (again, where something changed)
#   scripts/web.sh --serve [--host ADDRESS] [--port N]  serve build/web/ and print the address to open
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps=$root/build/web-deps
prefix=$deps/prefix
out=$root/build/web
jobs=${JOBS:-4}
# emscripten's own scripts find their node modules here on Debian.
export NODE_PATH=/usr/share/nodejs

serve=0 host=127.0.0.1 port=8080
while [ $# -gt 0 ]; do
    case $1 in
    --serve) serve=1 ;;
    --host) host=$2; shift ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [--serve [--host ADDRESS] [--port N]]" >&2; exit 2 ;;
    esac
    shift
done

if [ "$serve" = 1 ]; then
    [ -f "$out/index.html" ] || { echo "no page yet: run scripts/web.sh first" >&2; exit 1; }
    case $host in
    0.0.0.0 | ::)
        # Every address of this machine: a phone on the same network opens one of these.
        for a in $(hostname -I 2>/dev/null) 127.0.0.1; do
            case $a in *:*) a="[$a]" ;; esac
            echo "open http://$a:$port/index.html"
        done ;;
    *) echo "open http://$host:$port/index.html" ;;
    esac
    exec python3 -m http.server --bind "$host" --directory "$out" "$port"
fi

started=$(date +%s)
step() { echo "== [$(($(date +%s) - started))s] $*"; }

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

step "tools"
missing=()
for p in emscripten chromium dpkg-dev tcl; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Source lists of our own, the machine's binary lists turned into source lists: the machine's apt
# configuration is never changed.
apt_dir=$deps/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
fetch_sources() {
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d" "$apt_dir/cache/archives/partial"
    : >"$apt_dir/sources.list"
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt_dir/sources.list"
    done
    rm -f "$apt_dir/sources.list.d/"*.sources
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
    done
    # A list without sources fails its own fetch only; the packages below are checked one by one.
    "${sudo_cmd[@]}" apt-get "${apt_opts[@]}" update -qq || echo "some source lists failed; going on"
}

# unpack NAME: the Debian source package NAME unpacked under build/web-deps/src, once.
src_dir=$deps/src
unpack() {
    local dir
    dir=$(find "$src_dir" -maxdepth 1 -type d -name "$1-*" 2>/dev/null | head -n1)
    if [ -z "$dir" ]; then
        [ -f "$apt_dir/lists/fetched" ] || { fetch_sources >&2; touch "$apt_dir/lists/fetched"; }
        mkdir -p "$src_dir"
        (cd "$src_dir" && apt-get "${apt_opts[@]}" source -qq "$1" >/dev/null)
        dir=$(find "$src_dir" -maxdepth 1 -type d -name "$1-*" | head -n1)
    fi
    echo "$dir"
}

stamps=$deps/stamps
mkdir -p "$stamps" "$prefix/include" "$prefix/lib/pkgconfig"
built() { [ -f "$stamps/$1" ]; }
done_with() { touch "$stamps/$1"; }

web_cmake() {
    emcmake cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_FLAGS=-fexceptions -DCMAKE_CXX_FLAGS=-fexceptions "${@:3}" >"$2.log" 2>&1 ||
        { tail -20 "$2.log"; exit 1; }
    cmake --build "$2" -j"$jobs" >>"$2.log" 2>&1 || { tail -20 "$2.log"; exit 1; }
    cmake --install "$2" >>"$2.log" 2>&1
}

if ! built sdl2; then
    step "SDL2"
    dir=$(unpack libsdl2)
    web_cmake "$dir" "$deps/build-sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    done_with sdl2
fi

if ! built bullet; then
    step "Bullet"
    dir=$(unpack bullet)
    web_cmake "$dir" "$deps/build-bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
        -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
        -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF
    done_with bullet
fi

if ! built recast; then
    step "Recast/Detour"
    dir=$(unpack recastnavigation)
    web_cmake "$dir" "$deps/build-recast" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
        -DRECASTNAVIGATION_EXAMPLES=OFF
    done_with recast
fi

if ! built sqlite; then
    step "SQLite"
    dir=$(unpack sqlite3)
    # The single-file form is generated by a native build step; only its compile is for the browser.
    mkdir -p "$deps/build-sqlite"
    (cd "$deps/build-sqlite" && "$dir/configure" >configure.log 2>&1 && make sqlite3.c >make.log 2>&1)
    # Built for size, without what the settings store never uses (SQLite's recommended options).
    emcc -Oz -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
        -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_SHARED_CACHE \
        -DSQLITE_OMIT_DECLTYPE -DSQLITE_MAX_EXPR_DEPTH=0 -DSQLITE_USE_ALLOCA -c "$deps/build-sqlite/sqlite3.c" \
        -o "$deps/build-sqlite/sqlite3.o"
    emar rcs "$prefix/lib/libsqlite3.a" "$deps/build-sqlite/sqlite3.o"
    cp "$deps/build-sqlite/sqlite3.h" "$deps/build-sqlite/sqlite3ext.h" "$prefix/include/"
    done_with sqlite
fi

if ! built imgui; then
    step "Dear ImGui"
    dir=$(unpack imgui)
    b=$deps/build-imgui
    mkdir -p "$b" "$prefix/include/imgui/backends"
    objects=()
    for f in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp \
             misc/cpp/imgui_stdlib.cpp backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp; do
        o=$b/$(basename "$f" .cpp).o
        em++ -Oz -fexceptions -I"$dir" -I"$prefix/include/SDL2" -c "$dir/$f" -o "$o"
        objects+=("$o")
    done
    emar rcs "$prefix/lib/libimgui.a" "${objects[@]}"
    cp "$dir"/imgui.h "$dir"/imconfig.h "$dir"/imgui_internal.h "$dir"/imstb_*.h \
        "$dir/misc/cpp/imgui_stdlib.h" "$prefix/include/imgui/"
    cp "$dir/backends/imgui_impl_sdl.h" "$dir/backends/imgui_impl_opengl3.h" \
        "$dir/backends/imgui_impl_opengl3_loader.h" "$prefix/include/imgui/backends/" 2>/dev/null || true
    cat >"$prefix/lib/pkgconfig/imgui.pc" <<EOF
prefix=$prefix
Name: imgui
Description: Dear ImGui for the browser
Version: 0
Libs: -L\${prefix}/lib -limgui
Cflags: -I\${prefix}/include/imgui
EOF
    done_with imgui
fi

if ! built headers; then
    step "header-only libraries and stb"
    # Debian ships these as their sources already: the headers are the library.
    cp -r /usr/include/fmt /usr/include/fast_float "$prefix/include/"
    mkdir -p "$prefix/include/stb"
    cp /usr/include/stb/stb_image_write.h /usr/include/stb/stb_truetype.h "$prefix/include/stb/"
    printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n' \
        >"$deps/stb.c"
    emcc -O2 -I"$prefix/include/stb" -c "$deps/stb.c" -o "$deps/stb.o"
    emar rcs "$prefix/lib/libstb.a" "$deps/stb.o"
    done_with headers
fi

if ! built gtest; then
    # The project's configure looks for it; the browser build compiles no test.
    step "GoogleTest"
    web_cmake /usr/src/googletest "$deps/build-gtest" -DBUILD_GMOCK=OFF
    done_with gtest
fi

step "the game module"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
cmake --preset web >"$root/build/web-configure.log" 2>&1 || { tail -30 "$root/build/web-configure.log"; exit 1; }
cmake --build --preset web -j"$jobs" --target triform-play >"$root/build/web-build.log" 2>&1 || {
    grep -E 'error' "$root/build/web-build.log" | head -40
    echo "the module did not build: build/web-build.log"
    exit 1
}

step "the page"
mkdir -p "$out"
rm -f "$out"/*
cp "$root/build/web-cmake/app/triform-play.js" "$root/build/web-cmake/app/triform-play.wasm" "$out/"
# The page unpacks the content itself (web/index.html), so it is stored gzipped whatever the server does.
gzip -9 -n -c "$root/build/web-cmake/app/triform-play.data" >"$out/triform-play.data.gz"
cp "$root/web/index.html" "$out/index.html"
# What a phone downloads: each file as stored, and gzipped or brotli-compressed as a server would send it.
printf '  %-22s %9s %9s %9s\n' file bytes gzip brotli
for f in "$out"/*; do
    br=-
    command -v brotli >/dev/null && br=$(brotli -c -q 11 "$f" | wc -c)
    gz=$(gzip -9 -c "$f" | wc -c)
    case $f in *.gz) gz=$(stat -c %s "$f") br=$gz ;; esac
    printf '  %-22s %9s %9s %9s\n' "$(basename "$f")" "$(stat -c %s "$f")" "$gz" "$br"
done
step "done: scripts/web.sh --serve"
