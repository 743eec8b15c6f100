#!/usr/bin/env bash
# What only the tests need: Node.js and the npm package xlsx, an independent reader of the
# spreadsheets we write.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
if ! command -v npm >/dev/null 2>&1; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
fi
if [ ! -f tests/node/node_modules/xlsx/package.json ]; then
  npm install --silent --no-audit --no-fund --prefix tests/node xlsx@0.18.5 ||
    echo "warning: the npm package xlsx could not be installed; the spreadsheet read-back test will skip"
fi
