# shellcheck shell=bash
# Sourced by the scripts that build libraries from Debian's own source packages.
#   debian_sources DIR   source lists under DIR/apt, unpacked packages under DIR/src
#   unpack NAME          prints the folder of the source package NAME, fetched and unpacked once
# Source lists of our own, the machine's binary lists turned into source lists: the machine's apt
# configuration is never changed.

debian_sources() {
    apt_dir=$1/apt
    src_dir=$1/src
    apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
              -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    return 0
}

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
    # A list without sources fails its own fetch only; the packages are checked one by one.
    "${sudo_cmd[@]}" apt-get "${apt_opts[@]}" update -qq || echo "some source lists failed; going on"
}

unpack() {
    local dir
    mkdir -p "$src_dir"
    dir=$(find "$src_dir" -maxdepth 1 -type d -name "$1-*" | head -n1)
    if [ -z "$dir" ]; then
        [ -f "$apt_dir/lists/fetched" ] || { fetch_sources >&2; touch "$apt_dir/lists/fetched"; }
        (cd "$src_dir" && apt-get "${apt_opts[@]}" source -qq "$1" >/dev/null)
        dir=$(find "$src_dir" -maxdepth 1 -type d -name "$1-*" | head -n1)
    fi
    [ -n "$dir" ] && echo "$dir"
}
