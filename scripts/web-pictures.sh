#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures of the browser build from the built site in headless chromium:
# docs/web-calculator.png, docs/web-calculator-phone.png, docs/web-classic.png and
# docs/web-classic-phone.png.
# Usage: scripts/web-pictures.sh   (from the top of the tree; builds the site first)
set -euo pipefail
cd "$(dirname "$0")/.."
make web
scripts/ensure-tools.sh test-web
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
mkdir -p docs
ATTENUATOR_SITE="$PWD/build-web" node scripts/web-pictures.mjs
echo "Wrote docs/web-calculator.png, web-calculator-phone.png, web-classic.png and web-classic-phone.png"
