#!/usr/bin/env bash
# The game on 64-bit ARM (arm64: Raspberry Pi OS 64-bit and other Debian-based ARM computers),
# cross-compiled here and run under emulation (qemu).
#
#   scripts/arm64.sh [build]  installs what it needs, builds the native default build (whose
#                             generators make the pictures and sounds), then build/arm64/
#   scripts/arm64.sh test     builds, then runs the arm64 build's whole headless test suite
#                             under emulation, the arm64 game played against the native one
#   scripts/arm64.sh deb      builds, makes the arm64 .deb, unpacks it into a folder and runs
#                             the installed game headless from there, under emulation
#
# The arm64 libraries are installed beside the native ones (Debian's multiarch): apt must never
# remove a native package for them, so every install here is refused when it would.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
mode=${1:-build}
case "$mode" in build | test | deb) ;; *)
  echo "usage: scripts/arm64.sh [build|test|deb]" >&2
  exit 2
  ;;
esac

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
jobs=${BRIMBEL_ARM64_JOBS:-6}

# ---- packages ---------------------------------------------------------------------------------
"$here/scripts/deps.sh"

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
# Another install may hold apt's lock for a while: wait for it rather than fail.
apt_install() {
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends --no-remove \
    -o DPkg::Lock::Timeout=900 "$@"
}
updated=""
apt_update() {
  [ -n "$updated" ] && return
  $sudo apt-get update -qq -o DPkg::Lock::Timeout=900
  updated=1
}

if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "arm64: adding the arm64 architecture to apt"
  $sudo dpkg --add-architecture arm64
  apt_update
fi

# The cross compiler, the emulator and its binfmt handler, and ImageMagick for the tests that
# compare the two builds' pictures.
host_packages=(crossbuild-essential-arm64 qemu-user-static binfmt-support imagemagick)
# The game's, its tests' and its benchmarks' libraries, for arm64. nlohmann-json and CLI11 are
# headers only, and the native packages serve both. SDL2_mixer's development package asks for
# one of two JACK libraries, and the arm64 one must be the one the native side has: the two
# cannot stand side by side, so apt's own choice could replace the native one.
target_packages=(libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev libplist-dev
  zlib1g-dev libmpg123-dev libgtest-dev libgmock-dev libbenchmark-dev)
if installed libjack-jackd2-dev; then
  target_packages+=(libjack-jackd2-dev)
else
  target_packages+=(libjack-dev)
fi
missing=()
for p in "${host_packages[@]}"; do installed "$p" || missing+=("$p"); done
for p in "${target_packages[@]}"; do installed "$p:arm64" || missing+=("$p:arm64"); done
if ((${#missing[@]})); then
  echo "arm64: installing ${missing[*]}"
  apt_update
  if ! apt_install "${missing[@]}"; then
    echo "arm64: apt could not install ${missing[*]} (its messages are above); nothing was removed" >&2
    exit 1
  fi
fi

# The JNI tests need a JVM for arm64, to link to and to start. Debian's arm64 JDK could stand
# beside the native one only at the very same version, and an install would upgrade the native
# JDK that other builds here may be using: its two packages are unpacked into build/arm64-jdk
# instead (dpkg -x; nothing is installed), again whenever apt offers another version.
jdk_packages=(openjdk-17-jre-headless openjdk-17-jdk-headless)
jdk=$here/build/arm64-jdk
jdk_version=$(apt-cache policy "${jdk_packages[0]}:arm64" | awk '/Candidate:/ { print $2 }')
if [ -z "$jdk_version" ] || [ "$jdk_version" = "(none)" ]; then
  echo "arm64: apt offers no ${jdk_packages[0]}:arm64: the JNI tests are left out" >&2
elif [ "$(cat "$jdk/.version" 2>/dev/null)" != "$jdk_version" ]; then
  echo "arm64: unpacking Debian's arm64 JDK $jdk_version into $jdk"
  rm -rf "$jdk"
  mkdir -p "$jdk/debs"
  if ! (cd "$jdk/debs" && apt-get download -qq "${jdk_packages[@]/%/:arm64=$jdk_version}") >"$jdk/download.log" 2>&1; then
    cat "$jdk/download.log" >&2
    echo "arm64: apt-get download ${jdk_packages[*]/%/:arm64} failed" >&2
    exit 1
  fi
  for deb in "$jdk"/debs/*.deb; do dpkg -x "$deb" "$jdk"; done
  rm -rf "$jdk/debs" "$jdk/download.log"
  echo "$jdk_version" >"$jdk/.version"
fi

# ---- emulation ----------------------------------------------------------------------------------
# CTest runs the arm64 test programs through qemu itself, but the end-to-end tests start the
# game, the package's man page runs it, and so does a Raspberry Pi user's shell: arm64 programs
# must run when started like any other, through the kernel's binfmt handler.
binfmt=/proc/sys/fs/binfmt_misc/qemu-aarch64
if ! grep -qx enabled "$binfmt" 2>/dev/null; then
  $sudo update-binfmts --enable qemu-aarch64 >/dev/null 2>&1 || true
fi
if ! grep -qx enabled "$binfmt" 2>/dev/null; then
  echo "arm64: the kernel will not start arm64 programs through qemu (no binfmt_misc handler $binfmt," >&2
  echo "       and 'update-binfmts --enable qemu-aarch64' could not make one): a container must be" >&2
  echo "       allowed to mount binfmt_misc, or the host must register qemu-user-static's handler" >&2
  exit 1
fi

# ---- the builds ---------------------------------------------------------------------------------
# The native build draws the pictures and makes the sounds, and is the game the arm64 one is
# played against.
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target brimbel brimbel_assets
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$jobs"
# A program of the build, started as any program is: the check that emulation works here.
version=$(build/arm64/brimbel --version)
echo "arm64: built $here/build/arm64/brimbel ($version, $(file -b build/arm64/brimbel | cut -d, -f1-2))"

case "$mode" in
  test)
    # Every test of the arm64 build, under emulation: the engine's and the game's, the levels'
    # scripts, the play modes, the store, the install, and the same runs played by the native
    # game and this one (e2e_same_game.*: every level's script, --autoplay all with its
    # storyboard, a 20000-event monkey run), whose dumps and lines must be the same to the byte.
    ctest --preset arm64 -j "$jobs"
    ;;
  deb)
    rm -f build/arm64/brimbel_*_arm64.deb
    (cd build/arm64 && cpack -G DEB >/dev/null)
    deb=$(ls build/arm64/brimbel_*_arm64.deb)
    echo "arm64: made $here/$deb"
    dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
    # lintian, as the install test checks the native package: no error and no warning.
    if ! lint=$(lintian --fail-on error,warning "$deb" 2>&1); then
      echo "$lint" >&2
      echo "arm64: lintian finds fault with $deb" >&2
      exit 1
    fi
    lint=$(grep -v '^running with root privileges' <<<"$lint" || true)
    echo "arm64: lintian: ${lint:-no notes}"
    # Installed into a folder of its own (dpkg -x: no maintainer scripts run, nothing registered
    # with this machine's dpkg), and played from there as an installed game, finding its pictures
    # by itself, with a home of its own.
    root=build/arm64/deb-root
    rm -rf "$root" build/arm64/deb-run
    dpkg -x "$deb" "$root"
    game=$(find "$root/usr" -type f -name brimbel -perm -u+x | head -n 1)
    [ -n "$game" ] || { echo "arm64: the package holds no brimbel program" >&2; exit 1; }
    run=build/arm64/deb-run
    mkdir -p "$run/home"
    cp "$here/tests/e2e/scripts/installed_title.txt" "$run/play.txt"
    (cd "$run" && env -u XDG_DATA_HOME -u BRIMBEL_DATA_DIR HOME="$PWD/home" XDG_DATA_DIRS=/nonexistent \
      "$here/$game" --headless --script play.txt)
    grep -q '^  "scene": "Level_Screen"' "$run/levels.json" ||
      { echo "arm64: the installed game did not reach the level select" >&2; exit 1; }
    [ -f "$run/home/.local/share/brimbel/UserDefault.plist" ] ||
      { echo "arm64: the installed game kept no progress in its home" >&2; exit 1; }
    echo "arm64: the installed game ($game) played headless: title screen, Play, the level select" \
         "(shot $run/title.png, dump $run/levels.json)"
    ;;
esac
