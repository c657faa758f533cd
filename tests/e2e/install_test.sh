#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary root (DESTDIR), the files a desktop
# needs and their validators, then the installed program run headless from a folder of its own,
# finding its assets by itself and reading nothing from the source or build tree.
# Then the Debian package, made from the same build, must pass lintian with no error and no
# warning; from a hardened (release) build, without lintian's notes on hardening or on sections
# left in the program either.
#   install_test.sh BUILD_DIR SOURCE_DIR APP_ID [CMAKE [CPACK [HARDENED]]]
set -uo pipefail
build=$(realpath "$1") source=$(realpath "$2") id=$3 cmake=${4:-cmake} cpack=${5:-cpack} hardened=${6:-OFF}
work=$(mktemp -d /tmp/brimbel-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
root=$work/root prefix=$work/root/usr
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" >/dev/null 2>&1 || fail "$what"; }

# Width x height from a PNG's header; "" for anything that is not a PNG.
png_size() {
  [ "$(od -An -tx1 -N8 "$1" 2>/dev/null | tr -d ' \n')" = 89504e470d0a1a0a ] || return 0
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" \
                                            $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

if ! DESTDIR=$root "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

# --- Layout -------------------------------------------------------------------------------
check "the program in games/" test -x "$prefix/games/brimbel"
missing=0
while IFS= read -r name; do
  case $name in '' | '#'*) continue ;; esac
  [ -f "$prefix/share/brimbel/assets/$name" ] || missing=$((missing + 1))
done <"$source/assets/names.txt"
[ "$missing" -eq 0 ] || fail "$missing assets of names.txt are not under share/brimbel/assets"
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "icon $icon is not a ${size}x${size} PNG"
done
svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
check "scalable icon $svg" grep -q '<svg[^>]*viewBox="0 0 512 512"' "$svg"
man=$prefix/share/man/man6/brimbel.6.gz
check "man page $man" gzip -t "$man"
zcat "$man" 2>/dev/null | grep -q '^\.TH BRIMBEL "\?6' || fail "man page is not brimbel(6)"
zcat "$man" 2>/dev/null | grep -q 'headless' || fail "man page lacks the options of --help"
check "credits" test -f "$prefix/share/doc/brimbel/CREDITS.md"
check "copyright" grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$prefix/share/doc/brimbel/copyright"
check "changelog" gzip -t "$prefix/share/doc/brimbel/changelog.gz"

# --- Desktop entry and metainfo -------------------------------------------------------------
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then fail "desktop-file-validate: $out"; fi
for line in "Name=Brimbel" "Exec=brimbel" "Icon=$id" "Categories=Game;KidsGame;" "Type=Application"; do
  grep -qxF "$line" "$desktop" || fail "desktop entry lacks $line"
done
grep -q '^Comment=.' "$desktop" || fail "desktop entry has no comment"
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
for tag in "<id>$id</id>" "<launchable type=\"desktop-id\">$id.desktop</launchable>" '<summary>' '<description>' \
           '<content_rating type="oars-1.1"'; do
  grep -qF "$tag" "$metainfo" || fail "metainfo lacks $tag"
done
# Each screenshot named there is installed, as the game's own shot made it.
shots=$(grep -o 'screenshot-[a-z]*\.png' "$metainfo" | sort -u)
[ -n "$shots" ] || fail "metainfo names no screenshot"
for shot in $shots; do
  [ "$(png_size "$prefix/share/brimbel/screenshots/$shot")" = 1400x768 ] || fail "screenshot $shot is not installed"
done

# --- The installed program, away from the tree ----------------------------------------------
run=$work/elsewhere
mkdir -p "$run" "$work/home" "$work/empty"
cp "$source/tests/e2e/scripts/installed_title.txt" "$run/play.txt"
# Leaks are not this test's business, and LeakSanitizer cannot run under strace.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
export HOME=$work/home XDG_DATA_DIRS=$work/empty
unset XDG_DATA_HOME BRIMBEL_DATA_DIR
brimbel() { (cd "$run" && "$prefix/games/brimbel" "$@"); }

tracer=()
if strace -f -o /dev/null true 2>/dev/null; then
  tracer=(strace -f -qq -e trace=%file -o "$work/files.txt")
else
  echo "strace cannot trace here: the files the program opens are not checked" >&2
fi
if (cd "$run" && "${tracer[@]}" "$prefix/games/brimbel" --headless --script play.txt) 2>"$work/err.txt"; then
  [ "$(png_size "$run/title.png")" = 1400x768 ] || fail "the installed program's shot"
  # (the dump's own scene, two spaces in; the events list scene changes deeper)
  grep -q '^  "scene": "Level_Screen"' "$run/levels.json" || fail "the installed program did not reach the level select"
  check "progress in the user's data folder" test -f "$work/home/.local/share/brimbel/UserDefault.plist"
else
  fail "the installed program, headless: $(cat "$work/err.txt")"
fi
if [ ${#tracer[@]} -gt 0 ]; then
  touched=$(grep -F -e "\"$source/" -e "\"$build/" "$work/files.txt" | head -5)
  [ -z "$touched" ] || fail "the installed program reached into the tree: $touched"
fi

# Assets only in an XDG data folder are found there; --assets still wins; none at all is one
# line and status 1.
mkdir -p "$work/xdg/brimbel"
mv "$prefix/share/brimbel/assets" "$work/xdg/brimbel/assets"
XDG_DATA_DIRS=$work/empty:$work/xdg brimbel --headless --script play.txt >/dev/null 2>&1 ||
  fail "assets in \$XDG_DATA_DIRS/brimbel/assets"
brimbel --headless --script play.txt 2>"$work/err.txt" >/dev/null
status=$?
[ "$status" -eq 1 ] || fail "no asset folder: status $status, not 1"
[ "$(wc -l <"$work/err.txt")" -eq 1 ] && grep -q '^brimbel: no asset folder found' "$work/err.txt" ||
  fail "no asset folder: not one line: $(cat "$work/err.txt")"
brimbel --assets "$work/xdg/brimbel/assets" --headless --script play.txt >/dev/null 2>&1 || fail "--assets"

# --- The Debian package ----------------------------------------------------------------------
if (cd "$work" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb") >"$work/cpack.log" 2>&1; then
  deb=$(ls "$work"/deb/brimbel_*.deb 2>/dev/null | head -n 1)
  contents=$(dpkg-deb -c "$deb" 2>&1)
  for file in ./usr/games/brimbel ./usr/share/doc/brimbel/copyright ./usr/share/doc/brimbel/changelog.gz \
              ./usr/share/man/man6/brimbel.6.gz "./usr/share/applications/$id.desktop"; do
    grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
  done
  # The sound's library is loaded, not linked: only the package's own line brings it along.
  depends=$(dpkg-deb --field "$deb" Depends)
  for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0; do
    grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
  done
  if command -v lintian >/dev/null; then
    # (as root lintian says it would rather not be; that line is not a finding)
    lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1
    status=$?
    lint=$(grep -v '^running with root privileges' "$work/lintian.txt")
    if [ "$status" -ne 0 ] || grep -q '^[EW]: ' <<<"$lint"; then fail "lintian: $lint"; fi
    if [ "$hardened" = ON ] && grep -qE ' (hardening-no-[a-z-]+|binary-has-unneeded-section) ' <<<"$lint"; then
      fail "lintian, on a release build: $lint"
    fi
    [ -z "$lint" ] || echo "lintian's other notes: $lint"
  else
    fail "lintian is not installed (scripts/deps.sh installs it)"
  fi
else
  fail "cpack: $(tail -n 20 "$work/cpack.log")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed layout, validators, the installed program and the package: all good"
