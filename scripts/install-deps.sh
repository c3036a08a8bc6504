#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need; with --bench also
# the peer library that bench/peer_sword.cpp compares with (never needed by the build or CI).
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  libjpeg62-turbo-dev libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxtst-dev
  dbus fonts-dejavu-core fonts-urw-base35 fontconfig xdg-utils gzip xvfb xauth openbox poppler-utils x11-utils wamerican
  libglib2.0-bin desktop-file-utils
  sqlite3-doc
)
if [ "${1:-}" = "--bench" ]; then
  PACKAGES+=(libsword-dev libsword-utils sword-text-kjv)
fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages; run as root:"
  echo "  apt-get update && apt-get install -y ${missing[*]}"
  exit 1
fi
