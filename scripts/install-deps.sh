#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
#   --play      only what building and playing the desktop game needs (make run)
#   --log FILE  apt's output goes to FILE, shown only if it fails
# Without --play: everything the tests need too, and the browser test's npm modules.
set -euo pipefail
# What configuring and building the desktop tree needs (its test suites and
# benchmarks are configured with it).
play_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libasound2-dev
  libtinyxml-dev libgtest-dev libbenchmark-dev
  fonts-wqy-microhei fonts-dejavu-core
  lame vorbis-tools pngquant zopfli
  python3 fonttools
  openjdk-17-jdk-headless
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
)
# The phone and web builds, the browsers, clang and its tools, and the package's checkers.
test_packages=(
  xvfb xauth
  curl unzip
  android-liblog-dev libstb-dev
  clang libclang-rt-14-dev clang-tidy clang-format
  emscripten chromium firefox-esr
  lintian appstream desktop-file-utils man-db
)
log=""
play_only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --log) log=$2; shift ;;
    --play) play_only=1 ;;
    *) echo "install-deps.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
repo=$(cd "$(dirname "$0")/.." && pwd)
packages=("${play_packages[@]}")
[ -n "$play_only" ] || packages+=("${test_packages[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with Node.js on some machines; Debian's own package only where it is absent.
[ -n "$play_only" ] || command -v npm >/dev/null 2>&1 || missing+=(npm)

# The browser test's driver, from npm at the version its lock file pins;
# puppeteer-core drives Debian's chromium and downloads no browser.
web_test_modules() {
  [ -z "$play_only" ] || return 0
  [ -d "$repo/tests/web/node_modules/puppeteer-core" ] && return 0
  echo "Installing the browser test's npm modules into tests/web/node_modules"
  local out=${log:-/dev/stdout}
  [ -n "$log" ] && mkdir -p "$(dirname "$log")"
  if ! (cd "$repo/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) >>"$out" 2>&1; then
    [ -n "$log" ] && cat "$log" >&2
    echo "install-deps.sh: npm ci failed${log:+; its output above is kept in $log}" >&2
    return 1
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  web_test_modules
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
install() {
  $SUDO apt-get update -qq &&
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq "${missing[@]}"
}
if [ -z "$log" ]; then
  echo "installing: ${missing[*]}"
  install
  web_test_modules
  exit 0
fi
echo "Installing Debian packages: ${missing[*]} (log: $log)"
mkdir -p "$(dirname "$log")"
if ! install >"$log" 2>&1; then
  cat "$log" >&2
  echo "install-deps.sh: apt-get failed; its output above is kept in $log" >&2
  exit 1
fi
web_test_modules
