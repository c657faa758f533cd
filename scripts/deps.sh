#!/usr/bin/env bash
# Installs what building, generating the assets and testing need. Quick when all is there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libfontconfig-dev libplist-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev llvm-14
  libcairo2-dev libpango1.0-dev librsvg2-dev zlib1g-dev libpng-dev pngquant
  openjdk-17-jdk-headless
  xvfb xauth libgl1-mesa-dri  # a window with no graphics card: Mesa's GL on the processor
  lame sox libsox-fmt-mp3 fluidsynth fluid-soundfont-gm abcmidi libmpg123-dev
  festival festvox-us-slt-hts flite
  fonts-comic-neue fonts-quicksand fonts-dejavu-core
  nodejs npm
  help2man desktop-file-utils appstream dpkg-dev file strace lintian  # man page, install test, .deb and its check
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js may come from elsewhere than Debian; any working node and npm will do.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs/}"); missing=("${missing[@]/npm/}")
fi
read -r -a missing <<<"${missing[*]}"

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Emoji artwork used by the art generator, pinned by the lock file.
if [ -f "$here/tools/package-lock.json" ] && [ ! -d "$here/tools/node_modules/@twemoji/svg" ]; then
  (cd "$here/tools" && npm ci --no-audit --no-fund --loglevel=error)
fi
