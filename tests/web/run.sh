#!/usr/bin/env bash
# The web page's tests, as CI runs them: the web build (the command doc/DEVELOPING.md gives), the unit suite
# built with em++ under node, then the page end to end in headless Chromium and Firefox (e2e.mjs,
# travel.mjs for the boards that travel, wild.mjs for browsers as players have them), screenshots and
# measured figures in build-web/web-test-output/. A missing tool fails the run; as root with Debian's
# packages at hand the missing ones are installed first (and puppeteer-core and axe-core from npm).
set -euo pipefail
cd "$(dirname "$0")/../.."

FONT=/usr/share/consolefonts/Uni2-VGA16.psf.gz
GTEST=/usr/src/googletest/googletest/src/gtest-all.cc

missing() {
  local packages=()
  command -v emcc > /dev/null || packages+=(emscripten)
  command -v node > /dev/null || packages+=(nodejs)
  command -v npm > /dev/null || packages+=(npm)
  [ -x /usr/bin/chromium ] || packages+=(chromium)
  [ -x /usr/bin/firefox-esr ] || packages+=(firefox-esr)
  [ -e "$GTEST" ] || packages+=(googletest)
  [ -e "$FONT" ] || packages+=(console-setup-linux)
  command -v python3 > /dev/null || packages+=(python3)
  echo "${packages[@]}"
}

needed=$(missing)
if [ -n "$needed" ] && [ "$(id -u)" = 0 ] && command -v apt-get > /dev/null; then
  echo "web: installing $needed from Debian's packages"
  # shellcheck disable=SC2086
  (apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $needed) > /dev/null 2>&1 || true
  needed=$(missing)
fi
if [ -n "$needed" ]; then
  echo "web: FAILED: missing $needed (Debian's packages)" >&2
  exit 1
fi

# Emscripten runs its JavaScript tools on node, which needs Debian's module folder where node is not
# Debian's own build.
if [ -d /usr/share/nodejs ]; then export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"; fi

if [ ! -d tests/web/node_modules/puppeteer-core ] || [ ! -d tests/web/node_modules/axe-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi

emcmake cmake -S . -B build-web && cmake --build build-web -j 8
ctest --test-dir build-web --output-on-failure
rm -rf build-web/web-test-output
node tests/web/e2e.mjs build-web/web build-web/web-test-output
node tests/web/travel.mjs build-web/web build-web/web-test-output
node tests/web/wild.mjs build-web/web build-web/web-test-output
