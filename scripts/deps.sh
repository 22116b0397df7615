#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libglm-dev nlohmann-json3-dev libfmt-dev libsqlite3-dev
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev ca-certificates
  libespeak-ng-dev espeak-ng-data libvorbis-dev
  fontconfig libfontconfig-dev fonts-dejavu-core fonts-comfortaa fonts-dancingscript fonts-sjfonts fonts-sil-andika
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth
  desktop-file-utils appstream dpkg
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "error: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || echo "warning: apt-get update failed; trying the install with the current lists" >&2
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
