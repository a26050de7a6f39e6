#!/usr/bin/env bash
# Installs the Debian packages the project needs; quiet and quick when all are there.
set -euo pipefail

packages=(
  cmake g++ clang libclang-rt-dev make ninja-build pkg-config ccache lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libxtst-dev libcairo2-dev libfontconfig-dev libstb-dev zlib1g-dev
  nlohmann-json3-dev
  fonts-liberation2 fonts-dejavu-core fonts-dseg
  xvfb xdotool x11-utils openbox
  espeak-ng sox
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    echo "Missing packages and not root: ${missing[*]}" >&2; exit 1
  fi
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
