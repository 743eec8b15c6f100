#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing.
set -euo pipefail
QUORVEX_PACKAGES=(g++ cmake make qt6-base-dev qt6-charts-dev libqt6opengl6-dev libsqlite3-dev
  libxlsxwriter-dev pkg-config xvfb xauth fonts-dejavu-core imagemagick sqlite3)
missing=()
for p in "${QUORVEX_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
