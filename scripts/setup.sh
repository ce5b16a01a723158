#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing, and a locale that writes decimal
# commas, for the test that the game's number text ignores the machine's locale; then builds Bullet and
# Recast/Detour as archives, once (scripts/native-deps.sh).
set -euo pipefail

packages=(cmake g++ make pkg-config dpkg-dev clang libclang-rt-14-dev lld libgtest-dev libbenchmark-dev
          libsqlite3-dev
          libbullet-dev librecast-dev nlohmann-json3-dev libtomlplusplus-dev libfmt-dev libfast-float-dev
          libsdl2-dev libimgui-dev libstb-dev xvfb xauth libgl1-mesa-dri fonts-dejavu-core glslang-tools locales xdotool)
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

comma_locale=de_DE.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    echo "generating the locale $comma_locale"
    "${sudo_cmd[@]}" sh -c "grep -qx '$comma_locale UTF-8' /etc/locale.gen 2>/dev/null ||
                            echo '$comma_locale UTF-8' >> /etc/locale.gen; locale-gen >/dev/null"
fi

"$(dirname "$0")/native-deps.sh" || echo "static Bullet and Recast/Detour not built: linking Debian's shared libraries"
