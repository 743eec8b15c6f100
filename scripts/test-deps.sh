#!/usr/bin/env bash
# What only the tests need: Node.js and the npm package xlsx, an independent reader of the
# spreadsheets we write, and the validators of the desktop entry and the AppStream metainfo.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
missing=()
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
command -v desktop-file-validate >/dev/null 2>&1 || missing+=(desktop-file-utils)
command -v appstreamcli >/dev/null 2>&1 || missing+=(appstream)
command -v xdg-mime >/dev/null 2>&1 || missing+=(xdg-utils)
command -v update-mime-database >/dev/null 2>&1 || missing+=(shared-mime-info)
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ! -f tests/node/node_modules/xlsx/package.json ]; then
  npm install --silent --no-audit --no-fund --prefix tests/node xlsx@0.18.5 ||
    echo "warning: the npm package xlsx could not be installed; the spreadsheet read-back test will skip"
fi
