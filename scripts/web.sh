#!/usr/bin/env bash
# The game in the browser (WebAssembly, Debian's emscripten).
#
#   scripts/web.sh [build]   installs what it needs, builds the libraries once, builds build/web/
#                            (the page's own files in build/web/site/)
#   scripts/web.sh serve     builds, then serves build/web/site on http://127.0.0.1:PORT/ (8080)
#   scripts/web.sh test      builds, then runs the node and the headless-browser tests
#
# The libraries the game needs (SDL2 and its image, mixer and ttf parts, freetype, zlib,
# libplist, nlohmann-json, CLI11) are compiled from Debian's own source packages: emscripten's
# ports would download them from the internet. They land in a cache folder keyed on the package
# versions and on this script's build flags, so later runs reuse them and a change rebuilds.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
mode=${1:-build}
case "$mode" in build | serve | test) ;; *)
  echo "usage: scripts/web.sh [build|serve|test]" >&2
  exit 2
  ;;
esac

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
jobs=${BRIMBEL_WEB_JOBS:-6}

# ---- host packages ----------------------------------------------------------------------------
"$here/scripts/deps.sh"
host_packages=(emscripten binaryen node-acorn dpkg-dev chromium fonts-quicksand fonts-dejavu-core)
missing=()
for p in "${host_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "web: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Debian's emscripten finds its JavaScript helpers (acorn) among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# ---- source packages ----------------------------------------------------------------------------
# apt-get source needs deb-src entries; they are added, once, for the Debian repositories apt
# already uses, in a file of our own.
src_list=/etc/apt/sources.list.d/brimbel-web-src.sources
add_source_entries() {
  local out
  out=$(mktemp)
  # deb822 files: each stanza of Debian's own repositories, again as deb-src.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$f" != "$src_list" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb([ \t]|\n|$)/ && /debian\.org|debian-archive-keyring/ && !/(^|\n)Enabled:[ \t]*no/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$out"
  done
  # One-line entries ("deb [options] URI suite components...") in sources.list.
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    awk '$1 == "deb" && /debian\.org/ {
           opts = ""; i = 2
           if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
           uri = $i; suite = $(i + 1); comps = ""
           for (j = i + 2; j <= NF; j++) comps = comps (comps ? " " : "") $j
           print "Types: deb-src\nURIs: " uri "\nSuites: " suite "\nComponents: " comps
           if (match(opts, /signed-by=[^] ]+/)) print "Signed-By: " substr(opts, RSTART + 10, RLENGTH - 10)
           print "" }' "$f" >>"$out"
  done
  if ! [ -s "$out" ]; then
    rm -f "$out"
    echo "web: no Debian repository found in /etc/apt to take the source packages from" >&2
    exit 1
  fi
  $sudo install -m 0644 "$out" "$src_list"
  rm -f "$out"
  $sudo apt-get update -qq
}
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  echo "web: adding deb-src entries ($src_list)"
  add_source_entries
fi

# source package -> version apt would fetch
src_packages=(zlib freetype libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf libplist nlohmann-json3 cli11)
declare -A version
for p in "${src_packages[@]}"; do
  v=$(apt-cache showsrc "$p" | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1)
  [ -n "$v" ] || { echo "web: no source package $p" >&2; exit 1; }
  version[$p]=$v
done

# ---- the static libraries, built once ---------------------------------------------------------
# What the libraries are built with; a change here (or a new package version) is a new cache key.
lib_cflags="-O2"
lib_key_text="emscripten $(dpkg-query -W -f='${Version}' emscripten) cflags $lib_cflags"
for p in "${src_packages[@]}"; do lib_key_text+=" $p=${version[$p]}"; done
lib_key_text+=" script $(sed -n '/^# ---- the static libraries/,/^# ---- end of the libraries/p' "$0" | sha256sum | cut -c1-16)"
lib_key=$(echo "$lib_key_text" | sha256sum | cut -c1-16)
cache_root=${BRIMBEL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brimbel-web}
prefix=$cache_root/libs-$lib_key

work=$cache_root/work-$lib_key
build_libraries() {
  rm -rf "$work" "$prefix.partial"
  mkdir -p "$work" "$prefix.partial"
  local p=$prefix.partial
  local fetched=""
  for s in "${src_packages[@]}"; do
    # A mirror may list a version it does not carry yet: the older ones are tried next.
    local v ok=""
    for v in $(apt-cache showsrc "$s" | awk '/^Version:/ { print $2 }' | sort -Vru); do
      if (cd "$work" && apt-get source -qq "$s=$v" >"$work/fetch-$s.log" 2>&1); then
        ok=$v
        break
      fi
    done
    [ -n "$ok" ] || { cat "$work/fetch-$s.log" >&2; echo "web: apt-get source $s failed" >&2; exit 1; }
    fetched+=" $s=$ok"
  done
  dir_of() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }
  local common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$p" -DCMAKE_PREFIX_PATH="$p"
    -DCMAKE_FIND_ROOT_PATH="$p" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$lib_cflags"
    -DCMAKE_CXX_FLAGS="$lib_cflags" -DCMAKE_POLICY_DEFAULT_CMP0074=NEW
    # emscripten's own SDL2 package would turn on its downloading port
    -DSDL2_DIR="$p/lib/cmake/SDL2")
  cmake_lib() {  # source folder, build name, extra cmake arguments...
    local src=$1 name=$2
    shift 2
    echo "web: building $name"
    emcmake cmake -S "$src" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 &&
      cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
      cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
      { tail -n 40 "$work/$name.log"; echo "web: $name failed (log: $work/$name.log)" >&2; exit 1; }
  }
  # zlib's own CMake file always makes the shared library too (and Debian's copy lacks its
  # Windows resource): its fifteen C files are compiled directly.
  local z
  z=$(dir_of zlib)
  c_lib zlib "$p/lib/libz.a" "-DHAVE_UNISTD_H -DHAVE_STDARG_H" "$z"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$z/zlib.h" "$z/zconf.h" "$p/include/"
  cmake_lib "$(dir_of freetype)" freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
  cmake_lib "$(dir_of libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  # Built-in decoders only: PNG (and JPEG) by stb_image, MP3 by dr_mp3, no outside codecs.
  cmake_lib "$(dir_of libsdl2-image)" sdl2_image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
  cmake_lib "$(dir_of libsdl2-mixer)" sdl2_mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVPACK=OFF
  cmake_lib "$(dir_of libsdl2-ttf)" sdl2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  cmake_lib "$(dir_of nlohmann-json3)" nlohmann_json -DJSON_BuildTests=OFF -DJSON_Install=ON
  cmake_lib "$(dir_of cli11)" cli11 -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
  build_plist "$(dir_of libplist)" "$p"
  printf '%s\nfetched:%s\n' "$lib_key_text" "$fetched" >"$p/brimbel-web-key.txt"
  mv "$p" "$prefix"
  rm -rf "$work"
}

# A static library from C files compiled directly: name, archive, extra flags, files...
c_lib() {
  local name=$1 archive=$2 flags=$3
  shift 3
  echo "web: building $name"
  local objs=() f o
  mkdir -p "$work/build-$name" "$(dirname "$archive")" "$prefix.partial/include"
  for f in "$@"; do
    o="$work/build-$name/$(basename "$(dirname "$f")")-$(basename "$f" .c).o"
    # shellcheck disable=SC2086
    emcc $lib_cflags $flags -c "$f" -o "$o" || { echo "web: $name failed" >&2; exit 1; }
    objs+=("$o")
  done
  emar rcs "$archive" "${objs[@]}"
}

# libplist is built with autotools upstream; its library is a few C files and two of
# libcnary's, compiled here directly, with what its configure finds on any recent libc.
build_plist() {
  local src=$1 p=$2
  c_lib libplist "$p/lib/libplist-2.0.a" "-D__LITTLE_ENDIAN__=1 -DHAVE_MEMMEM=1 -DHAVE_STRPTIME=1
    -DHAVE_TM_TM_GMTOFF=1 -DHAVE_TM_TM_ZONE=1 -DHAVE_LOCALTIME_R=1 -DHAVE_GMTIME_R=1 -I$src/include
    -I$src/src -I$src/libcnary/include" "$src"/src/*.c "$src"/libcnary/node.c "$src"/libcnary/node_list.c
  mkdir -p "$p/include/plist"
  cp "$src"/include/plist/*.h "$p/include/plist/"
}
# ---- end of the libraries

if [ ! -f "$prefix/brimbel-web-key.txt" ]; then
  echo "web: building the libraries into $prefix (once; several minutes)"
  build_libraries
fi
echo "web: libraries from $prefix"

# ---- the game -----------------------------------------------------------------------------------
# The asset generators are native programs: the default build makes the pictures and sounds
# (and the native game, which the node test compares with).
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target brimbel brimbel_web_icons
# The folder is kept in the build's cache, so a later `cmake --build --preset web` finds it.
cmake --preset web -DBRIMBEL_WEB_PREFIX="$prefix" >/dev/null
cmake --build --preset web -j "$jobs"
echo "web: built $here/build/web/site/ (the page: brimbel.html)"

case "$mode" in
  serve)
    exec node "$here/web/serve.mjs" "${BRIMBEL_WEB_PORT:-8080}" "$here/build/web/site"
    ;;
  test)
    # puppeteer-core exactly as the lock file has it; it downloads no browser of its own and
    # drives the system's chromium.
    tests=$here/tests/web
    stamp=$tests/node_modules/.brimbel-lock
    if ! cmp -s "$tests/package-lock.json" "$stamp" 2>/dev/null; then
      (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error)
      cp "$tests/package-lock.json" "$stamp"
    fi
    cd "$tests"
    # One file after the other: the browser's real-time play is not to share the cores with
    # the node runs.
    status=0
    for t in serve.test.mjs site.test.mjs node.test.mjs browser.test.mjs tablet.test.mjs; do
      node --test "$t" || status=1
    done
    exit $status
    ;;
esac
