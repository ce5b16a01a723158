#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
set -euo pipefail

packages=(cmake g++ make pkg-config clang libclang-rt-14-dev libgtest-dev libbenchmark-dev libsqlite3-dev
          libbullet-dev librecast-dev nlohmann-json3-dev libtomlplusplus-dev
          libsdl2-dev libimgui-dev libstb-dev xvfb xauth xdotool libgl1-mesa-dri fonts-dejavu-core glslang-tools)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
